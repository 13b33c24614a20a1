#include "core/DialogButton.h"

#include "core/Utils.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>

TDialogButton::TDialogButton(QWidget *parent)
    : TDialogButton(QString(), parent)
{
}

TDialogButton::TDialogButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
}

void TDialogButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A held key presses once.
        if (isEnabled() && !event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void AddDialogButtons(QDialog *dialog, QBoxLayout *layout, bool okIsDefault,
                      const std::function<void()> &onCancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Neither is a default by itself (Enter in an edit presses only the named default);
    // Enter on the focused one presses that one.
    auto *ok = new TDialogButton(QStringLiteral("Ok"), dialog);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    auto *cancel = new TDialogButton(QStringLiteral("Storno"), dialog);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    ok->setDefault(okIsDefault);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, onCancel] {
        if (onCancel)
            onCancel();
        dialog->reject();
    });
}

namespace {

// The letter marked by "&" in a caption, in capitals ("&&" is a plain "&"); none without one.
QChar MnemonicOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

class PlainMnemonics : public QObject {
public:
    explicit PlainMnemonics(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier) || key->text().size() != 1
            || !qobject_cast<QAbstractButton *>(m_window->focusWidget()))
            return false;
        // A Czech keyboard types the digits' row without Shift as "+ěščřžýáíé"; the keypad's
        // keys are what they say (its "+" is never a digit).
        const QChar typed = (key->modifiers() & Qt::KeypadModifier ? key->text().front()
                                                                   : CzechNumberRowDigit(key->text().front()))
                                .toUpper();
        for (QAbstractButton *button : m_window->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->isEnabled() && MnemonicOf(button->text()) == typed) {
                button->click();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void PressButtonsByPlainMnemonic(QWidget *window)
{
    new PlainMnemonics(window);
}

int CaptionRoom(const QWidget &window)
{
    QFont font = window.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    constexpr int IconAndButtons = 120;
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + IconAndButtons;
}
