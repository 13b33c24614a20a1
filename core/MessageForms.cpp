/*
 * Builds the program's small fixed-size message windows on one base dialog. TMessageForm sets the
 * size first, then lays out a standard style icon, a bold main label and a wrapping detail label
 * at fixed pixel positions, optionally blinking the icon. It also offers helpers that place
 * buttons. The information, question and warning forms add their buttons and behaviour to it, and
 * the progress form has no buttons and refuses to close. One global QPointer per kind holds a form
 * and turns null when that form is deleted.
 */
#include "core/MessageForms.h"

#include "core/DialogButton.h"
#include "core/Modal.h"
#include "core/database/Clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

// Nothing here creates these forms; a QPointer becomes null once its form is deleted, for instance
// after TFormInformation::TimerTimer.
QPointer<TFormInformation> FormInformation;
QPointer<TFormQuestion> FormQuestion;
QPointer<TFormWarning> FormWarning;
QPointer<TFormProgress> FormProgress;

namespace {
constexpr int PictureSize = 48;
// Margin plus PictureSize plus Margin, 12 + 48 + 12: the labels start one margin to the right of
// the picture.
constexpr int TextLeft = 72;
constexpr int Margin = 12;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 70;
// Client sizes for setFixedSize; the labels' widths and the centred buttons are derived from them.
constexpr QSize MessageClient(440, 103);
constexpr QSize ProgressClient(340, 93);

// A label beside the picture, tall enough for `lines` lines of its font with their
// accents and descenders (the detail line may hold two lines).
QLabel *makeLabel(QWidget *parent, const QString &name, int pixelSize, bool bold, int top, int lines)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics metrics(font);
    // One line gives the font's height plus 2, two lines add one line spacing; the width for a 440
    // px window is 440 - 72 - 12 = 356.
    const int height = metrics.height() + (lines - 1) * metrics.lineSpacing() + 2;
    label->setGeometry(TextLeft, top, parent->width() - TextLeft - Margin, height);
    return label;
}
} // namespace

TMessageForm::TMessageForm(const QString &caption, int standardPixmap, const QString &mainLabelName,
                           QSize clientSize, bool blinking)
{
    setWindowTitle(caption);
    // The size has to be set before the labels are made, since makeLabel reads the parent's width.
    setFixedSize(clientSize);
    PressButtonsByPlainMnemonic(this);

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(Margin, Margin, PictureSize, PictureSize);
    // The int is cast to QStyle::StandardPixmap and the icon drawn at 48 by 48.
    Image->setPixmap(style()->standardIcon(QStyle::StandardPixmap(standardPixmap), nullptr, this)
                         .pixmap(PictureSize, PictureSize));

    m_mainLabel = makeLabel(this, mainLabelName, 16, true, Margin, 1);
    // The detail label starts 3 px below the bottom of the main label.
    LabelSpecification = makeLabel(this, QStringLiteral("LabelSpecification"), 11, false,
                                   m_mainLabel->geometry().bottom() + 3, 2);
    // A detail longer than the window (a server's or a file check's own text) goes on in
    // its second line instead of being cut at the edge.
    LabelSpecification->setWordWrap(true);

    if (blinking) {
        TimerIcon = new QTimer(this);
        TimerIcon->setObjectName(QStringLiteral("TimerIcon"));
        TimerIcon->setInterval(250);
        connect(TimerIcon, &QTimer::timeout, this, &TMessageForm::TimerIconTimer);
        // Each 250 ms tick toggles the picture, so it is shown for 250 ms and hidden for 250 ms.
        TimerIcon->start();
    }
}

QPushButton *TMessageForm::addButton(const QString &name, const QString &text, int left, int top)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(left, top, ButtonWidth, ButtonHeight);
    // With autoDefault, a button that has the focus is pressed by Enter.
    button->setAutoDefault(true);
    return button;
}

QPushButton *TMessageForm::addOkButton()
{
    // Centred: for a 440 px window, (440 - 75) / 2 = 182.
    QPushButton *ok = addButton(QStringLiteral("ButtonOk"), QStringLiteral("Ok"),
                                (width() - ButtonWidth) / 2, ButtonTop);
    ok->setDefault(true);
    ok->setFocus();
    // Enter presses Ok; Esc rejects the dialog, which closes it just as well.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    return ok;
}

void TMessageForm::TimerIconTimer()
{
    Image->setHidden(!Image->isHidden());
}

TFormInformation::TFormInformation()
    : TMessageForm(QStringLiteral(" Informace"), QStyle::SP_MessageBoxInformation,
                   QStringLiteral("LabelInformation"), MessageClient, true)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    LabelInformation = mainLabel();
    ButtonOk = addOkButton();

    // Not started here; once started, it fires a single time after 2000 ms.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(2000);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TFormInformation::TimerTimer);
}

void TFormInformation::TimerTimer()
{
    // The form closes and then deletes itself, so a QPointer to it, such as FormInformation,
    // becomes null.
    close();
    deleteLater();
}

TFormQuestion::TFormQuestion()
    : TMessageForm(QStringLiteral(" Otázka"), QStyle::SP_MessageBoxQuestion,
                   QStringLiteral("LabelQuestion"), MessageClient, true)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    LabelQuestion = mainLabel();
    const int gap = 8;
    // Centres both buttons with the gap: (440 - 150 - 8) / 2 = 141, so Ano is placed at 141 and Ne
    // at 224.
    const int left = (width() - 2 * ButtonWidth - gap) / 2;
    ButtonYes = addButton(QStringLiteral("ButtonYes"), QStringLiteral("&Ano"), left, ButtonTop);
    ButtonNo = addButton(QStringLiteral("ButtonNo"), QStringLiteral("&Ne"),
                         left + ButtonWidth + gap, ButtonTop);
    // Neither is the default button: Enter presses the one that has the focus, Esc is "&Ne".
    connect(ButtonYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonNo, &QPushButton::clicked, this, &QDialog::reject);
}

TFormWarning::TFormWarning()
    : TMessageForm(QStringLiteral(" Upozornění"), QStyle::SP_MessageBoxWarning,
                   QStringLiteral("LabelWarning"), MessageClient, true)
{
    LabelWarning = mainLabel();
    ButtonOk = addOkButton();
    // Installed on both the form and its Ok button, which has the focus, so key events reaching
    // either pass through eventFilter first.
    installEventFilter(this);
    ButtonOk->installEventFilter(this);
}

void TFormWarning::showEvent(QShowEvent *event)
{
    TMessageForm::showEvent(event);
    // When InstalledModalAnswerer() returns a value, m_shown stays invalid and no key is held
    // back.
    m_shown = InstalledModalAnswerer() ? QDateTime() : Now();
}

bool TFormWarning::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // A key press, release or shortcut within KeysIgnoredMs of showing is swallowed, so it
        // never reaches Ok; the first key after that clears m_shown, and later keys skip the time
        // check.
        if (m_shown.isValid() && m_shown.msecsTo(Now()) < KeysIgnoredMs)
            return true;
        m_shown = QDateTime();
        break;
    default:
        break;
    }
    return TMessageForm::eventFilter(watched, event);
}

TFormProgress::TFormProgress()
    : TMessageForm(QStringLiteral(" Čekejte"), QStyle::SP_BrowserReload,
                   QStringLiteral("LabelInformation"), ProgressClient, false)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Shown over the work without taking the focus: the field the clerk types in (a filter's
    // bound, filtering at every key) keeps it, and no key typed meanwhile is lost.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    LabelInformation = mainLabel();
    // The text is fixed; the form never takes a detail of its own.
    LabelInformation->setText(QStringLiteral("Čekejte prosím..."));
}

// Empty, so Esc cannot reject the progress form.
void TFormProgress::reject() {}

void TFormProgress::closeEvent(QCloseEvent *event)
{
    // Every close request is refused, including the title bar's close button; hiding or deleting
    // the form still removes it.
    event->ignore();
}
