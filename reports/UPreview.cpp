/*
 * Shows the prepared pages of a report in a window and lets the clerk page, zoom, print, save,
 * open and export them. TQRPreview is a scroll area whose PageWidget paints one page of the
 * PreparedReport at the chosen zoom. TFormPreview puts buttons and keys around it and reads the
 * report it shares with the caller: its pages, its `complete` flag and the `pageAvailable` and
 * `closePreviewNotice` callbacks. PreviewPreparedReport makes the pages either before the window
 * shows (under a progress window) or while it is open, announcing each through `pageAvailable`,
 * then waits in its own event loop until the window is destroyed.
 */
#include "reports/UPreview.h"

#include "core/DialogButton.h"
#include "core/FileDialog.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/RunReported.h"
#include "core/controls/IntegerComboBox.h"
#include "core/controls/IntegerEdit.h"
#include "core/controls/PrinterComboBox.h"
#include "reports/QrpFile.h"
#include "reports/ReportPages.h"
#include "reports/ReportPrinting.h"
#include "reports/RtfWriter.h"
#include "reports/UPrint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Zoom limits in percent; SetZoom ignores any value outside them, and ZoomToFit and ZoomToWidth
// clamp into them.
constexpr int MinZoom = 2;
constexpr int MaxZoom = 2000;
// In widget pixels on each side: resizePage adds twice it to the page widget's size and paintEvent
// shifts the page by it.
constexpr int PageMargin = 10; // grey space around the page

} // namespace

// ---------------------------------------------------------------------------------------
// The page view

class TQRPreview::PageWidget : public QWidget {
public:
    // The view is the widget's parent, so the pointer is valid for the widget's whole life.
    explicit PageWidget(TQRPreview *view) : QWidget(view), m_view(view)
    {
        // With PreventContextMenu every right press reaches mousePressEvent, which the form turns
        // into zooming out, and no context menu is asked for.
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The whole widget gets the dark colour first, so the margins stay dark around whatever
        // paintPage draws.
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const PreparedReport *printer = m_view->QRPrinter();
        // With no report, or before its first page is made, only the dark background shows.
        if (!printer || printer->pageCount() == 0)
            return;
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(PageMargin, PageMargin);
        // PageNumber counts from 1 while paintPage takes an index from 0; the zoom becomes a
        // scale, e.g. 150 percent gives 1.5, so at 100 percent one layout pixel is one screen
        // pixel.
        printer->paintPage(painter, m_view->PageNumber() - 1, m_view->Zoom() / 100.0);
    }
    // The form connects to this signal and zooms in or out by 10 percent.
    void mousePressEvent(QMouseEvent *event) override { emit m_view->MouseDown(event->button()); }

private:
    TQRPreview *m_view;
};

// With no report yet, resizePage makes the page widget just its margins, 20 by 20 pixels.
TQRPreview::TQRPreview(QWidget *parent)
    : QScrollArea(parent), m_pageWidget(new PageWidget(this))
{
    setObjectName(QStringLiteral("QRPreview"));
    setWidget(m_pageWidget);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    resizePage();
}

// A new report always starts at its first page, and the widget takes the size of its paper at the
// present zoom.
void TQRPreview::SetQRPrinter(PreparedReport *printer)
{
    m_printer = printer;
    m_page = 1;
    resizePage();
}

void TQRPreview::SetPageNumber(int page)
{
    // A page outside 1 to pageCount, or no report, is ignored; callers read PageNumber back to
    // learn what is shown.
    if (!m_printer || page < 1 || page > m_printer->pageCount())
        return;
    m_page = page;
    m_pageWidget->update();
}

void TQRPreview::SetZoom(int zoom)
{
    // An ignored zoom emits no CanResize; at 5 percent a right click asks for -5 and the zoom
    // stays 5.
    if (zoom < MinZoom || zoom > MaxZoom)
        return;
    m_zoom = zoom;
    resizePage();
    // CanResize lets the form set its zoom box to the new value.
    emit CanResize();
}

void TQRPreview::ZoomToFit()
{
    if (!m_printer)
        return;
    const QSizeF paper = m_printer->paperSize();
    // The viewport as it would be without scroll bars, less the margins; the smaller ratio fits
    // both sides, e.g. room 900 by 600 and paper 794 by 1123 give 1.13 and 0.53, so 53 percent.
    const QSize room = maximumViewportSize() - QSize(2 * PageMargin, 2 * PageMargin);
    SetZoom(qBound(MinZoom, int(std::floor(100 * qMin(room.width() / paper.width(), room.height() / paper.height()))),
                   MaxZoom));
}

void TQRPreview::ZoomToWidth()
{
    if (!m_printer)
        return;
    // The vertical scroll bar takes its room once the page is taller than the window.
    const int room = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width() - 2 * PageMargin;
    // E.g. viewport 965 wide, scroll bar 17 and margins 20 leave 928; over paper 794 wide that is
    // 116.9, floored to 116 percent.
    SetZoom(qBound(MinZoom, int(std::floor(100 * room / m_printer->paperSize().width())), MaxZoom));
}

void TQRPreview::resizePage()
{
    const QSizeF paper = m_printer ? m_printer->paperSize() : QSizeF(0, 0);
    // Rounded up so the widget never cuts off a partial last pixel of the page.
    const QSize size(int(std::ceil(paper.width() * m_zoom / 100.0)), int(std::ceil(paper.height() * m_zoom / 100.0)));
    m_pageWidget->resize(size + QSize(2 * PageMargin, 2 * PageMargin));
    m_pageWidget->update();
}

// ---------------------------------------------------------------------------------------
// The window

TFormPreview::TFormPreview(QWidget *owner, PreparedReport *printer)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint),
      m_printer(printer)
{
    setObjectName(QStringLiteral("FormPreview"));
    // The window deletes itself once closed; its `destroyed` signal ends the wait in
    // PreviewPreparedReport.
    setAttribute(Qt::WA_DeleteOnClose);
    // The rest of the program waits while the preview is open; no window is disabled by
    // hand, so none can stay disabled after it.
    setWindowModality(Qt::ApplicationModal);
    // The title also serves as the print job's name and the proposed name of saved files.
    setWindowTitle(printer->title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createPanel();
    layout->addWidget(Panel);
    QRPreview = new TQRPreview(this);
    QRPreview->SetQRPrinter(printer);
    // Installed only after QRPreview exists, since the callback uses it; FormClose removes it
    // again because the report outlives the window.
    printer->pageAvailable = [this] { QRPreviewPageAvailable(); };
    layout->addWidget(QRPreview, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);
    createKeys();
    connect(QRPreview, &TQRPreview::CanResize, this, &TFormPreview::QRPreviewCanResize);
    connect(QRPreview, &TQRPreview::MouseDown, this, &TFormPreview::QRPreviewMouseDown);
    setMinimumSize(800, 600);
    resize(965, 714);
    // The window is centred on the primary screen's available area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    BitBtnPrint->setFocus();
}

TFormPreview::~TFormPreview()
{
    endWait();
}

void TFormPreview::createPanel()
{
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFixedHeight(70);
    auto *rows = new QVBoxLayout(Panel);
    rows->setContentsMargins(6, 6, 6, 6);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);
    createFirstRow(first);
    createSecondRow(second);
}

namespace {

// Enter or keypad Enter presses the focused button, as Space does (the window has no action
// of its own on Enter).
QPushButton *Button(QWidget *parent, const char *name, const QString &text, int width = 76)
{
    auto *button = new TDialogButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(width);
    return button;
}

} // namespace

void TFormPreview::createFirstRow(QHBoxLayout *row)
{
    BitBtnPrintSetup = Button(Panel, "BitBtnPrintSetup", QStringLiteral("Tisk..."));
    // The button shows only the printer icon; its fixed size matches the height of the text
    // buttons.
    BitBtnPrint = Button(Panel, "BitBtnPrint", QString(), 25);
    BitBtnPrint->setIcon(PrinterBitmap(QStringLiteral("LOCALPRINTER16")));
    BitBtnPrint->setFixedSize(76, 25);
    BitBtnSave = Button(Panel, "BitBtnSave", QStringLiteral("Uložit..."));
    BitBtnFirst = Button(Panel, "BitBtnFirst", QStringLiteral("První"));
    BitBtnPrev = Button(Panel, "BitBtnPrev", QStringLiteral("Předchozí"));
    BitBtnNext = Button(Panel, "BitBtnNext", QStringLiteral("Následující"));
    BitBtnLast = Button(Panel, "BitBtnLast", QStringLiteral("Poslední"));
    BitBtnFitHeight = Button(Panel, "BitBtnFitHeight", QStringLiteral("Přizpůsobit oknu"), 120);
    BitBtnFitWidth = Button(Panel, "BitBtnFitWidth", QStringLiteral("Přizpůsobit šířce okna"), 120);
    for (QPushButton *b : {BitBtnPrintSetup, BitBtnPrint, BitBtnSave})
        row->addWidget(b);
    row->addSpacing(12);
    for (QPushButton *b : {BitBtnFirst, BitBtnPrev, BitBtnNext, BitBtnLast})
        row->addWidget(b);
    row->addSpacing(12);
    row->addWidget(BitBtnFitHeight);
    row->addWidget(BitBtnFitWidth);
    row->addStretch(1);
    // One helper connects all nine buttons, each click running its member function through
    // RunReported.
    auto reported = [this](QPushButton *b, void (TFormPreview::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { RunReported([this, handler] { (this->*handler)(); }); });
    };
    reported(BitBtnPrintSetup, &TFormPreview::PrintSetupClick);
    reported(BitBtnPrint, &TFormPreview::BitBtnPrintClick);
    reported(BitBtnSave, &TFormPreview::BitBtnSaveClick);
    reported(BitBtnFirst, &TFormPreview::BitBtnFirstClick);
    reported(BitBtnPrev, &TFormPreview::BitBtnPrevClick);
    reported(BitBtnNext, &TFormPreview::BitBtnNextClick);
    reported(BitBtnLast, &TFormPreview::BitBtnLastClick);
    reported(BitBtnFitHeight, &TFormPreview::BitBtnFitHeightClick);
    reported(BitBtnFitWidth, &TFormPreview::BitBtnFitWidthClick);
}

void TFormPreview::createSecondRow(QHBoxLayout *row)
{
    BitBtnClose = Button(Panel, "BitBtnClose", QStringLiteral("Zavřít"));
    BitBtnExport = Button(Panel, "BitBtnExport", QStringLiteral("Export..."));
    ButtonOpen = Button(Panel, "ButtonOpen", QStringLiteral("Otevřít..."));
    LabelGotoPage = new QLabel(QStringLiteral("Přejdi na stránku:"), Panel);
    LabelGotoPage->setObjectName(QStringLiteral("LabelGotoPage"));
    IntegerEditGotoPage = new TIntegerEdit(Panel);
    IntegerEditGotoPage->setObjectName(QStringLiteral("IntegerEditGotoPage"));
    // The bound above first: a lower bound above the present upper one is refused.
    IntegerEditGotoPage->SetMax(9999);
    IntegerEditGotoPage->SetMin(1);
    // The box starts at page 1, as the view does.
    IntegerEditGotoPage->SetValue(1);
    IntegerEditGotoPage->setFixedWidth(56);
    IntegerEditGotoPage->setAlignment(Qt::AlignRight);
    LabelGotoPage->setBuddy(IntegerEditGotoPage);
    LabelZoom = new QLabel(QStringLiteral("Měřítko zobrazení:"), Panel);
    LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    IntegerComboBoxZoom = new TIntegerComboBox(Panel);
    IntegerComboBoxZoom->setObjectName(QStringLiteral("IntegerComboBoxZoom"));
    IntegerComboBoxZoom->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"),
                                   QStringLiteral("100"), QStringLiteral("125"), QStringLiteral("150"),
                                   QStringLiteral("175"), QStringLiteral("200")});
    // Up to the page view's own limit, so that the box can show every zoom of the page.
    IntegerComboBoxZoom->SetMax(MaxZoom);
    // A typed zoom of 1 passes the box, but SetZoom ignores it and the view keeps its zoom.
    IntegerComboBoxZoom->SetMin(1);
    IntegerComboBoxZoom->SetValue(100);
    IntegerComboBoxZoom->setFixedWidth(72);
    LabelZoom->setBuddy(IntegerComboBoxZoom);
    LabelZoomPercent = new QLabel(QStringLiteral("%"), Panel);
    LabelZoomPercent->setObjectName(QStringLiteral("LabelZoomPercent"));
    for (QPushButton *b : {BitBtnClose, BitBtnExport, ButtonOpen})
        row->addWidget(b);
    row->addSpacing(12);
    row->addWidget(LabelGotoPage);
    row->addWidget(IntegerEditGotoPage);
    row->addSpacing(12);
    row->addWidget(LabelZoom);
    row->addWidget(IntegerComboBoxZoom);
    row->addWidget(LabelZoomPercent);
    row->addStretch(1);

    // Closing needs no RunReported wrapper: it only calls close.
    connect(BitBtnClose, &QPushButton::clicked, this, &TFormPreview::MenuItemCloseClick);
    connect(BitBtnExport, &QPushButton::clicked, this, [this] { RunReported([this] { BitBtnExportClick(); }); });
    connect(ButtonOpen, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonOpenClick(); }); });
    // The key comes by reference; character 13 is Enter.
    IntegerEditGotoPage->OnKeyPress = [this](QChar &key) { IntegerEditGotoPageKeyPress(key); };
    // `activated` fires when a list item is chosen; a typed value is applied only on Enter, by the
    // handler below.
    connect(IntegerComboBoxZoom, &QComboBox::activated, this, &TFormPreview::IntegerComboBoxZoomClick);
    IntegerComboBoxZoom->Edit()->OnKeyPress = [this](QChar &key) {
        if (key == QChar(13))
            IntegerComboBoxZoomClick();
    };
}

void TFormPreview::createKeys()
{
    auto key = [this](QAction *&action, const char *name, const QString &text, const QKeySequence &shortcut,
                      void (TFormPreview::*handler)()) {
        action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        // WindowShortcut lets the keys work whichever child of this window has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    key(MenuItemClose, "MenuItemClose", QStringLiteral("Zavřít"), QKeySequence(Qt::Key_Escape),
        &TFormPreview::MenuItemCloseClick);
    key(MenuItemFirst, "MenuItemFirst", QStringLiteral("První"), QKeySequence(Qt::CTRL | Qt::Key_Home),
        &TFormPreview::BitBtnFirstClick);
    key(MenuItemPrev, "MenuItemPrev", QStringLiteral("Předchozí"), QKeySequence(Qt::Key_PageUp),
        &TFormPreview::BitBtnPrevClick);
    key(MenuItemNext, "MenuItemNext", QStringLiteral("Následující"), QKeySequence(Qt::Key_PageDown),
        &TFormPreview::BitBtnNextClick);
    key(MenuItemLast, "MenuItemLast", QStringLiteral("Poslední"), QKeySequence(Qt::CTRL | Qt::Key_End),
        &TFormPreview::BitBtnLastClick);
}

void TFormPreview::UpdateButtons()
{
    const int page = QRPreview->PageNumber();
    const int count = m_printer->pageCount();
    BitBtnPrev->setEnabled(page != 1);
    BitBtnFirst->setEnabled(page != 1);
    BitBtnNext->setEnabled(page != count);
    BitBtnLast->setEnabled(page != count);
    // E.g. the third of twelve pages shows "Stránka 3/12".
    StatusBar->showMessage(QStringLiteral("Stránka %1/%2").arg(page).arg(count));
}

void TFormPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showEvent comes on every show; m_shown makes FormShow run only for the first.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormPreview::FormShow()
{
    // The hour-glass lasts until the first page is there.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_waiting records that this window set one override cursor, so endWait restores exactly that
    // one.
    m_waiting = true;
    m_firstPage = true;
    // Pages already made are announced as those the report makes while the window is open.
    for (int i = 0; i < m_printer->pageCount(); ++i)
        QRPreviewPageAvailable();
    // A report with no pages gets one call as well, so a complete empty report still ends the
    // wait.
    if (m_printer->pageCount() == 0)
        QRPreviewPageAvailable();
}

// Called for each page made and once more when the report is complete.
void TFormPreview::QRPreviewPageAvailable()
{
    const bool pages = m_printer->pageCount() > 0;
    // Only the first page sets 100 percent; later pages keep whatever zoom the clerk chose.
    if (m_firstPage && pages) {
        QRPreview->SetZoom(100);
        m_firstPage = false;
    }
    // The wait ends at the first page, or at completion when there is none.
    if (pages || m_printer->complete) {
        UpdateButtons();
        endWait();
    }
    // What works on the whole report waits for its last page.
    const bool complete = m_printer->complete;
    // The Print button's state stands for all five; returning when it already matches keeps each
    // new page from moving the focus.
    if (BitBtnPrint->isEnabled() == complete)
        return;
    for (QPushButton *b : {BitBtnPrintSetup, BitBtnPrint, BitBtnSave, BitBtnExport, ButtonOpen})
        b->setEnabled(complete);
    QWidget *focus = focusWidget();
    // The focus is not taken from the page box or the zoom edit while the clerk types there.
    if (complete && focus != IntegerEditGotoPage && focus != IntegerComboBoxZoom->Edit())
        BitBtnPrint->setFocus();
}

void TFormPreview::endWait()
{
    // Can be called any number of times; only the first restores the cursor.
    if (m_waiting) {
        m_waiting = false;
        QApplication::restoreOverrideCursor();
    }
}

void TFormPreview::QRPreviewCanResize()
{
    // Keeps the box in step with every change of zoom, including fitting and mouse clicks.
    IntegerComboBoxZoom->SetValue(QRPreview->Zoom());
}

void TFormPreview::QRPreviewMouseDown(Qt::MouseButton button)
{
    // Ten percent per click; a step past MinZoom or MaxZoom is ignored by SetZoom.
    if (button == Qt::LeftButton)
        QRPreview->SetZoom(QRPreview->Zoom() + 10);
    else if (button == Qt::RightButton)
        QRPreview->SetZoom(QRPreview->Zoom() - 10);
}

void TFormPreview::BitBtnFirstClick()
{
    QCoreApplication::processEvents();
    QRPreview->SetPageNumber(1);
    UpdateButtons();
}

void TFormPreview::BitBtnPrevClick()
{
    QCoreApplication::processEvents();
    if (QRPreview->PageNumber() > 1)
        QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
    UpdateButtons();
}

void TFormPreview::BitBtnNextClick()
{
    QCoreApplication::processEvents();
    // The bound is the present count, which grows while pages are still being made.
    if (QRPreview->PageNumber() < m_printer->pageCount())
        QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
    UpdateButtons();
}

void TFormPreview::BitBtnLastClick()
{
    QCoreApplication::processEvents();
    // The last page made so far.
    QRPreview->SetPageNumber(m_printer->pageCount());
    UpdateButtons();
}

void TFormPreview::BitBtnFitHeightClick()
{
    QRPreview->ZoomToFit();
}

void TFormPreview::BitBtnFitWidthClick()
{
    QRPreview->ZoomToWidth();
}

void TFormPreview::IntegerComboBoxZoomClick()
{
    QRPreview->SetZoom(IntegerComboBoxZoom->Value());
}

void TFormPreview::IntegerEditGotoPageKeyPress(QChar &key)
{
    if (key != QChar(13))
        return;
    // An empty box is no page: the page shown stays, as for any number outside the report.
    bool isNumber = false;
    // toInt reports through the flag whether the text was a number at all.
    const int page = IntegerEditGotoPage->text().toInt(&isNumber);
    if (isNumber)
        QRPreview->SetPageNumber(page);
    // The box always shows the page actually on screen: typing 50 in a 12-page report brings back
    // the current number.
    IntegerEditGotoPage->SetValue(QRPreview->PageNumber());
    // Selecting the text lets the next number typed replace it.
    IntegerEditGotoPage->selectAll();
    UpdateButtons();
}

void TFormPreview::MenuItemCloseClick()
{
    close();
}

void TFormPreview::closeEvent(QCloseEvent *event)
{
    // A print in progress paints from the window's pages: the window stays until it ends.
    if (m_busy) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

void TFormPreview::FormClose()
{
    // Cleared first, so the report no longer calls into this window, which deletes itself after
    // closing.
    m_printer->pageAvailable = nullptr;
    endWait();
    // The window must close whatever the report makes of the notice.
    try {
        if (m_printer->closePreviewNotice)
            m_printer->closePreviewNotice();
    } catch (...) {
    }
}

QString TFormPreview::chooseFile(const QString &objectName, const QString &title, const QString &filter,
                                 const QString &suffix, const QString &proposed, bool save)
{
    // Callers take an empty result as no file chosen.
    TFileDialog dialog(this, objectName, title, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    return ChooseFile(dialog, {}, proposed,
                      save ? QStringLiteral("Soubor nelze uložit...") : QStringLiteral("Soubor nelze otevřít..."));
}

namespace {

const QString QrpFilter = QStringLiteral("Připravená sestava QRP (*.qrp)");

// Runs `work`; a file or a printer that fails it is reported in two lines, what failed and why.
void ReportFailure(const QString &failed, const std::function<void()> &work)
{
    try {
        work();
    } catch (const EReportError &e) {
        ShowWarning(false, failed, e.message());
    }
}

const QString SaveFailed = QStringLiteral("Soubor nelze uložit...");
const QString PrintFailed = QStringLiteral("Tisk se nezdařil...");

// A print of many pages takes seconds: from its first page on the hour-glass shows (not over
// a file dialog before it), and the windows are repainted now and then, the clerk's keys and
// clicks held back until it ends.
class PrintingWait {
public:
    // Sets the flag closeEvent checks; the destructor clears it even when the print throws.
    explicit PrintingWait(bool &busy) : m_busy(busy) { m_busy = true; }
    ~PrintingWait()
    {
        m_busy = false;
        if (m_cursor)
            QApplication::restoreOverrideCursor();
    }
    PrintingWait(const PrintingWait &) = delete;
    PrintingWait &operator=(const PrintingWait &) = delete;

    // The callback captures this object, so it may only be used while the wait exists, as it is
    // within the print calls.
    std::function<void()> afterPage()
    {
        return [this] {
            // The cursor comes with the first page printed, which is after any PDF file dialog of
            // the print.
            if (!m_cursor) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                m_cursor = true;
            }
            // Repaints at most every 100 ms; excluding user input keeps keys and clicks queued
            // until the print ends.
            if (!m_painted.isValid() || m_painted.elapsed() >= 100) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                m_painted.start();
            }
        };
    }

private:
    bool &m_busy;
    bool m_cursor = false;
    QElapsedTimer m_painted;
};

} // namespace

void TFormPreview::BitBtnSaveClick()
{
    const QString file = chooseFile(QStringLiteral("SaveDialogQrp"), QStringLiteral("Uložit do QRP"), QrpFilter,
                                    QStringLiteral("qrp"), QStringLiteral("%1.qrp").arg(windowTitle().trimmed()), true);
    if (!file.isEmpty())
        ReportFailure(SaveFailed, [&] { SaveQrpFile(file, *m_printer); });
}

void TFormPreview::ButtonOpenClick()
{
    const QString file = chooseFile(QStringLiteral("OpenDialog"), QStringLiteral("Otevřít QRP"), QrpFilter,
                                    QStringLiteral("qrp"), QString(), false);
    if (file.isEmpty())
        return;
    // Loaded into a report of its own, so a failure leaves the shown pages untouched.
    PreparedReport loaded;
    try {
        LoadQrpFile(file, loaded);
    } catch (const EReportError &e) {
        // A damaged or foreign file changes nothing: the pages shown stay.
        ShowWarning(false, QStringLiteral("Soubor nelze otevřít..."), e.message());
        return;
    }
    // The pages are no longer the report's own.
    m_printer->closePreviewNotice = nullptr;
    // Only pages, page size and orientation are taken over; the title and printer name stay.
    m_printer->pages = std::move(loaded.pages);
    m_printer->pageSize = loaded.pageSize;
    m_printer->orientation = loaded.orientation;
    // SetQRPrinter goes back to page 1 and resizes for the loaded paper.
    QRPreview->SetQRPrinter(m_printer);
    QRPreview->SetPageNumber(1);
    UpdateButtons();
}

void TFormPreview::BitBtnExportClick()
{
    const QString file = chooseFile(QStringLiteral("SaveDialogRtf"), QStringLiteral("Export do RTF"),
                                    QStringLiteral("Formát RTF (*.rtf)"), QStringLiteral("rtf"),
                                    QStringLiteral("%1.rtf").arg(windowTitle().trimmed()), true);
    if (!file.isEmpty())
        ReportFailure(SaveFailed, [&] { ExportRtf(*m_printer, file); });
}

void TFormPreview::BitBtnPrintClick()
{
    // Declared outside the call so it lasts through the whole print, and its callback with it.
    PrintingWait wait(m_busy);
    // All pages, one copy, the window's title as the job name.
    ReportFailure(PrintFailed, [&] { PrintPreparedReport(*m_printer, windowTitle(), 1, wait.afterPage()); });
}

void TFormPreview::PrintSetupClick()
{
    TFormPrint dialog(this);
    // The dialog starts at the report's printer and its full page range.
    if (!m_printer->printerName.isEmpty())
        dialog.PrinterComboBox->SetPrinterName(m_printer->printerName);
    const int count = m_printer->pageCount();
    dialog.RxSpinEditFrom->setValue(1);
    // The maximum is at least 1, so an empty report still gives the box a valid range.
    dialog.RxSpinEditTo->setMaximum(qMax(1, count));
    dialog.RxSpinEditTo->setValue(count);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    // A `from` of 0 tells PrintPageSelection to print all pages.
    int from = 0;
    int to = 0;
    if (dialog.RadioButtonPages->isChecked()) {
        from = dialog.RxSpinEditFrom->value();
        to = dialog.RxSpinEditTo->value();
    }
    const int copies = dialog.RxSpinEditCopy->value();
    // The selection is printed straight from the report's own pages, which the preview goes
    // on showing, saving and printing.
    m_printer->printerName = dialog.PrinterComboBox->PrinterName();
    int printed = -1;
    {
        PrintingWait wait(m_busy);
        ReportFailure(PrintFailed, [&] {
            printed = PrintPageSelection(*m_printer, from, to, copies, windowTitle(), wait.afterPage());
        });
    }
    // -1 stays when the print threw; 0 only when the range holds no page, e.g. pages 5 to 8 of a
    // 3-page report.
    if (printed == 0)
        ShowInformation(QStringLiteral("Není co tisknout..."),
                        QStringLiteral("Zvolený rozsah stránek neobsahuje žádnou stránku sestavy."), true, this);
}

// ---------------------------------------------------------------------------------------
// The preview class

QWidget *TCustomQRPreviewInterface::Show(PreparedReport *printer)
{
    // No parent: the window deletes itself when closed.
    auto *form = new TFormPreview(nullptr, printer);
    form->show();
    NoteShownWindow(form);
    return form;
}

namespace {

std::unique_ptr<TQRPreviewInterface> &Registered()
{
    static std::unique_ptr<TQRPreviewInterface> preview;
    return preview;
}

} // namespace

void RegisterPreviewInterface(std::unique_ptr<TQRPreviewInterface> preview)
{
    Registered() = std::move(preview);
}

// Without a registered interface the default one is created on first use and kept.
TQRPreviewInterface *PreviewInterface()
{
    if (!Registered())
        Registered() = std::make_unique<TCustomQRPreviewInterface>();
    return Registered().get();
}

namespace {

// The report's progress window: the number of the page being made, over the preview, from
// the first page to the last. It is painted at once whenever its text changes, whether or
// not the program takes events meanwhile.
class ReportProgress {
public:
    // The window is held by a QPointer because its parent may delete it first; the destructor's
    // delete then does nothing.
    ReportProgress(QWidget *over, const QString &title)
        : m_window(new QWidget(over, Qt::Tool | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)),
          m_label(new QLabel(m_window))
    {
        m_window->setObjectName(QStringLiteral("QRProgressForm"));
        m_window->setWindowTitle(title);
        m_label->setObjectName(QStringLiteral("LabelProgress"));
        m_label->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(m_window);
        layout->addWidget(m_label);
        m_window->resize(260, 70);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
        // Page 1 shows before any page is made, and the timer starts.
        show(1);
        m_window->show();
        // repaint paints at once, without waiting for the event loop.
        m_window->repaint();
    }
    ~ReportProgress() { delete m_window; }
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;

    // `made` pages are there; the next is being made.
    void pageMade(int made)
    {
        // At most one change every 40 ms; pages made faster skip the label.
        if (m_shown.elapsed() < 40)
            return;
        show(made + 1);
        // Once its parent has deleted the window only the timer restarts, since show checks the
        // pointer first.
        if (m_window)
            m_window->repaint();
    }

private:
    void show(int page)
    {
        if (m_window)
            m_label->setText(QStringLiteral("Připravuje se stránka %1").arg(page));
        m_shown.start();
    }

    QPointer<QWidget> m_window;
    QLabel *m_label;
    QElapsedTimer m_shown;
};

} // namespace

void PreviewPreparedReport(PreparedReport *printer, const MakePages &makePages, bool showProgress)
{
    TQRPreviewInterface *preview = PreviewInterface();
    // Pages are made in the open window only when there is a maker and the preview can show pages
    // as they come.
    const bool whileOpen = makePages && preview->ShowsPagesAsMade();
    std::optional<ReportProgress> progress;
    // Counts the pages into the progress window before the preview hears of them.
    const auto madeWith = [&](const std::function<void()> &pageDone) {
        makePages([&] {
            if (progress)
                progress->pageMade(printer->pageCount());
            if (pageDone)
                pageDone();
        });
        // The progress window closes as soon as the pages are made.
        progress.reset();
    };
    if (makePages && !whileOpen) {
        if (showProgress)
            progress.emplace(nullptr, printer->title);
        madeWith({});
    }
    // `complete` is false only while pages are still to come in the window.
    printer->complete = !whileOpen;
    // A QPointer, so the window's deletion after closing is seen as null.
    QPointer<QWidget> window = preview->Show(printer);
    if (whileOpen) {
        if (showProgress)
            progress.emplace(window, printer->title);
        // A type of its own, thrown only to leave makePages when the clerk closes the window
        // midway and caught below.
        struct Closed {};
        const auto open = [&window] { return window && window->isVisible(); };
        // The window is painted, with the hour-glass, before the first page is made.
        if (open())
            QCoreApplication::processEvents();
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        bool first = true;
        try {
            madeWith([&] {
                if (printer->pageAvailable)
                    printer->pageAvailable();
                // With the window already deleted the report goes on making its pages, without
                // taking events.
                if (!window)
                    return;
                // The first page shows as soon as it is there; later the window answers the
                // clerk now and then while the rest are made.
                if (first || sinceEvents.elapsed() >= 40) {
                    first = false;
                    QCoreApplication::processEvents();
                    sinceEvents.restart();
                }
                // Closing only hides the window before its deletion, so a hidden window is taken
                // as closed and page making stops.
                if (!open())
                    throw Closed{};
            });
        } catch (const Closed &) {
            // A closed window ends the making quietly; `complete` is then set below.
            progress.reset();
        } catch (...) {
            // Any other failure closes the window, marks the report complete and goes on to the
            // caller.
            progress.reset();
            printer->complete = true;
            if (window)
                window->close();
            throw;
        }
        printer->complete = true;
        // The last notice, now with `complete` set, enables the buttons that work on the whole
        // report.
        if (printer->pageAvailable)
            printer->pageAvailable();
    }
    // A window already deleted leaves nothing to wait for.
    if (!window)
        return;
    // The caller returns only once the window is destroyed.
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (window)
        loop.exec();
}
