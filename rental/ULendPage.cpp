/*
 * Runs the desk's lend page, where the clerk picks a customer and videos into a basket table
 * (m_tableLend) before lending them. The page reads the customer and video lists from the desk's
 * customer and video pages and follows their current rows, copying them into its find boxes, while
 * typing in those boxes searches the same lists. Each change to the basket enables or disables the
 * delete and lend actions, and the status bar shows the basket's totals. Enter, a double click or
 * a drop runs the checks in ActionLendSelectExecute, which hands over to LendStart, and removal
 * goes through DeleteLendItem. A desk open step empties the basket and lays out the video list
 * once its query is open.
 */
#include "rental/ULendPage.h"

#include "catalogue/FindProposals.h"
#include "catalogue/ListPage.h"
#include "core/Desk.h"
#include "core/DeskLists.h"
#include "core/Grids.h"
#include "core/LentLines.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/RunReported.h"
#include "core/USetupVideo.h"
#include "core/UValmedo.h"
#include "core/Utils.h"
#include "core/controls/FindBoxes.h"
#include "core/controls/GridDrag.h"
#include "core/controls/Int64Edit.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Database.h"
#include "core/database/Lookups.h"
#include "rental/DeskHooks.h"
#include "rental/LendBasket.h"
#include "rental/LendTransaction.h"
#include "rental/UInformationLend.h"
#include "rental/ULend.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>

namespace {

// Field names used to left-align the basket's video column and to read the current title from the
// video list.
const QString Video = QStringLiteral("VIDEO");
const QString Title = QStringLiteral("TITUL");

// The video list as this page shows it (its titles are the video page's).
const ListColumn VideoColumns[] = {
    {"VIDEO", "", 100, 0},     {"TITUL", "", 380, 0},      {"ZAMERENI", "", 140, 0},
    {"NOSIC", "", 76, 0},      {"REGISTRACE", "", 100, 0}, {"VYPUJCENA", "", 30, 0},
};
// The basket grid's columns with their widths in pixels, handed to ShowBasketColumns.
const QList<std::pair<QString, int>> BasketColumns = {
    {QStringLiteral("VIDEO"), 100}, {QStringLiteral("TITUL"), 290},   {QStringLiteral("NOSIC"), 70},
    {QStringLiteral("VRATIT"), 76}, {QStringLiteral("DNY"), 38},      {QStringLiteral("ZDARMA"), 26},
    {QStringLiteral("PUJCOVNE"), 112}, {QStringLiteral("PUJCOVNE_CELKEM"), 92}, {QStringLiteral("ZALOHA"), 86},
};

// True when the focus is on the box itself or on any widget inside it, such as an editable combo
// box's line edit, and false when nothing has the focus.
bool FocusIn(const QWidget *focused, const QWidget *box)
{
    return focused && (focused == box || box->isAncestorOf(focused));
}

} // namespace

TLendPage::TLendPage(QWidget *parent)
    : TValmedoPage(QStringLiteral("Půjčení"), QStringLiteral("TabSheetLend"), QStringLiteral("Int64EditLendCustomer"), parent)
{
    // The basket comes first because createLists binds the basket grid to m_tableLend and the last
    // constructor step reads it.
    createBasket();
    // The find panels first: a switch to the page gives the focus to the customer's number.
    QWidget *findPanels = createFindPanels();
    createFunctionColumn();
    QWidget *lists = createLists();
    // Three status panels, 200, 300 and 300 pixels wide, filled by SetStatusBarLend and read back
    // by StatusTexts.
    const StatusBar status = CreateStatusBar(this, "StatusBarLend", {200, 300, 300}, true);
    StatusBarLend = status.bar;
    m_statusPanels = status.panels;
    AssemblePage(this, PanelLendFunction, findPanels, lists, StatusBarLend);

    connectActions({
        {ValmedoAction::LendNew, [this] { ActionLendNewExecute(); }},
        {ValmedoAction::LendSelect, [this] { ActionLendSelectExecute(); }},
        {ValmedoAction::LendDelete, [this] { ActionLendDeleteExecute(); }},
        {ValmedoAction::LendLend, [this] { ActionLendLendExecute(); }},
    });
    followLists();
    registerOpenStep();
    // Sets the delete and lend actions to match the basket as it stands when the page is built.
    DataSourceLendDataChange();
}

TLendPage::~TLendPage() = default;

void TLendPage::createBasket()
{
    // The page is the basket table's QObject parent and so owns it.
    m_tableLend = new TTableLend(this);
    m_tableLend->setAlignment(Video, Qt::AlignLeft);
    // Any move, insert, removal or reset in the basket re-evaluates whether its actions are
    // enabled.
    const auto changed = [this] { DataSourceLendDataChange(); };
    connect(m_tableLend, &DataSet::currentRowChanged, this, changed);
    connect(m_tableLend, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_tableLend, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_tableLend, &QAbstractItemModel::modelReset, this, changed);
}

void TLendPage::createFunctionColumn()
{
    PanelLendFunction = CreateFunctionColumn(this, "PanelLendFunction",
                                             {{"SpeedButtonLendNew", "Nový\nzákazník [F4]", ValmedoAction::CustomerNew},
                                              {"SpeedButtonLendEdit", "Editace\nzákazníka", ValmedoAction::CustomerEdit},
                                              {"SpeedButtonLendSelect", "Vybrat\n[Enter]", ValmedoAction::LendSelect},
                                              {"SpeedButtonLendDelete", "Odebrat\n[Del]", ValmedoAction::LendDelete},
                                              {"SpeedButtonLendLend", "Půjčit\n[+]", ValmedoAction::LendLend}});
    const auto button = [this](const char *name) {
        return PanelLendFunction->findChild<QToolButton *>(QLatin1String(name));
    };
    SpeedButtonLendNew = button("SpeedButtonLendNew");
    SpeedButtonLendEdit = button("SpeedButtonLendEdit");
    SpeedButtonLendSelect = button("SpeedButtonLendSelect");
    SpeedButtonLendDelete = button("SpeedButtonLendDelete");
    SpeedButtonLendLend = button("SpeedButtonLendLend");
    // The column is as wide as its widest caption.
    const int width = qMax(SpeedButtonLendNew->width(),
                           SpeedButtonLendNew->fontMetrics().horizontalAdvance(QStringLiteral("zákazník [F4]")) + 10);
    for (QToolButton *each : PanelLendFunction->findChildren<QToolButton *>())
        each->setFixedWidth(width);
    PanelLendFunction->setFixedWidth(width + 6);
    // The basket's two buttons stand beside the basket, wherever the splitter puts it.
    for (QToolButton *basketButton : {SpeedButtonLendDelete, SpeedButtonLendLend})
        PanelLendFunction->layout()->removeWidget(basketButton);
}

QWidget *TLendPage::createFindPanels()
{
    auto *panels = new QWidget(this);
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(2, 2, 2, 2);

    // The whole panel struct is kept because ShowCustomerTexts takes it again whenever the
    // customer changes.
    m_customerPanel = CreateCustomerFindPanel(
        this, QStringLiteral("Lend"), [this] { Int64EditLendCustomerChange(); }, [this] { ComboBoxLendNameChange(); });
    PanelLendCustomerFind = m_customerPanel.group;
    Int64EditLendCustomer = m_customerPanel.number;
    ComboBoxLendName = m_customerPanel.name;
    DBTextLendCustomerBirth = m_customerPanel.birth;
    DBTextLendCustomerAddress = m_customerPanel.address;
    DBTextLendCustomerText = m_customerPanel.text;

    const VideoFindPanel video = CreateVideoFindPanel(this, QStringLiteral("Lend"));
    PanelLendVideoFind = video.group;
    Int64EditLendVideo = video.number;
    ComboBoxLendTitle = video.title;
    // Opens the video page's find starting from the given box, with any error reported by
    // RunReported, and does nothing when there is no video page.
    const auto findVideo = [this](QObject *sender) {
        RunReported([this, sender] {
            if (TVideoList *videos = MainVideos())
                videos->ActionVideoFindExecute(sender);
        });
    };
    // The first callback searches as the number is typed, and the second opens the video page's
    // find from the number box.
    MakeNumberFindBox(Int64EditLendVideo, [this] { Int64EditLendVideoChange(); },
                      [this, findVideo] { findVideo(Int64EditLendVideo); });
    ProposeVideoTitles(ComboBoxLendTitle);
    ComboBoxLendTitle->OnChange = [this] { ComboBoxLendTitleChange(); };
    connect(ComboBoxLendTitle, &TFindComboBox::DblClick, this, [this, findVideo] { findVideo(ComboBoxLendTitle); });

    // The customer panel gets three parts of the row's width and the video panel two.
    row->addWidget(PanelLendCustomerFind, 3);
    row->addWidget(PanelLendVideoFind, 2);
    return panels;
}

QWidget *TLendPage::createLists()
{
    // The upper grid shows the video page's list and the lower one the basket, split 1:1.
    const ListPair pair = CreateListPair(this,
                                         {"SplitterLend", "PanelGridLendVideo", QStringLiteral(" Video k půjčení"),
                                          "RxDBGridLendVideo", "PanelGridLend", QStringLiteral(" Právě půjčované video"),
                                          "RxDBGridLend"},
                                         VideoList(), m_tableLend, {1, 1});
    SplitterLend = pair.splitter;
    PanelGridLendVideo = pair.listTitle;
    RxDBGridLendVideo = pair.list;
    PanelGridLend = pair.detailTitle;
    RxDBGridLend = pair.detail;
    connect(SplitterLend, &QSplitter::splitterMoved, this, [this] { SplitterLendMoved(); });

    if (TVideoList *videos = MainVideos())
        videos->UseVideoColours(RxDBGridLendVideo);
    ShowBasketColumns(RxDBGridLend, BasketColumns);
    // The charge is worked out from the other columns: the basket is not sorted by it.
    RxDBGridLend->SetColumnTitleColor(m_tableLend->fieldIndex(QStringLiteral("PUJCOVNE_CELKEM")),
                                      QColor(128, 128, 128));
    BindBasketGridSort(RxDBGridLend);

    // On both grids, Delete triggers the removal action while the grid has the focus, rows can be
    // dragged, and every resize or show places the basket's buttons again.
    for (TRxDBGridEx *grid : {RxDBGridLendVideo, RxDBGridLend}) {
        DeleteKeyWhileFocused(grid, ValmedoAction::LendDelete);
        DragGridRows(grid);
        OnEvent(grid, [this](QEvent *event) {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
                SplitterLendMoved();
        });
    }
    // Dropping a video row on the basket selects it, and dropping a basket row on the video list
    // removes it.
    DropGridRows(RxDBGridLend, [this](TRxDBGridEx *source) { RxDBGridLendDragDrop(source); });
    DropGridRows(RxDBGridLendVideo, [this](TRxDBGridEx *source) { RxDBGridLendVideoDragDrop(source); });
    connect(RxDBGridLend, &TRxDBGridEx::DblClick, this, [this] { RunReported([this] { RxDBGridLendDblClick(); }); });
    return SplitterLend;
}

void TLendPage::followLists()
{
    // Each move of the customer or video page's current row updates this page's boxes, with errors
    // reported rather than thrown back to the list.
    if (TCustomerList *customers = MainCustomers())
        customers->followCurrent(this, [this](qint64 customer, const QString &name) {
            RunReported([&] { CurrentCustomerChanged(customer, name); });
        });
    if (TVideoList *videos = MainVideos())
        videos->followCurrent(this, [this](qint64 video, const QString &title) {
            RunReported([&] { CurrentVideoChanged(video, title); });
        });
}

void TLendPage::registerOpenStep()
{
    // On opening, the basket is emptied, its totals are reset, and the video list is laid out if
    // its query is open by then.
    RegisterOpenStep(50, [this] {
        m_tableLend->emptyTable();
        SetStatusBarLend();
        layOutVideoList();
        return true;
    });
}

void TLendPage::layOutVideoList()
{
    const BrowseQuery *videos = VideoList();
    // Lays the grid out only once, and only after the video query exists and is open; an earlier
    // call returns so a later one can retry.
    if (m_videoListLaidOut || !videos || !videos->isOpen())
        return;
    m_videoListLaidOut = true;
    LayOutGrid(RxDBGridLendVideo, VideoColumns);
    UseDeskPopupMenu({RxDBGridLendVideo, RxDBGridLend});
}

// ---------------------------------------------------------------------------------------
// The customer and the video of the desk's lists

BrowseQuery *TLendPage::CustomerList() const
{
    const TCustomerList *customers = MainCustomers();
    return customers ? customers->list() : nullptr;
}

BrowseQuery *TLendPage::VideoList() const
{
    const TVideoList *videos = MainVideos();
    return videos ? videos->list() : nullptr;
}

DataSet &TLendPage::ADOQueryVideo()
{
    // Needs the desk's video page to exist, because its list is dereferenced without a check.
    return *VideoList();
}

LendCustomer TLendPage::CurrentCustomer()
{
    // Stays default-built when there is no customer list or no current row; the number is read
    // from column 0.
    LendCustomer customer;
    const BrowseQuery *list = CustomerList();
    if (!list || list->currentRow() < 0)
        return customer;
    customer.number = list->value(0).toLongLong();
    customer.name = list->value(QStringLiteral("JMENO")).toString();
    const QString restriction = list->value(QStringLiteral("OMEZENI")).toString();
    // Only the first character of OMEZENI counts, and an empty value gives a null QChar.
    customer.restriction = restriction.isEmpty() ? QChar() : restriction.front();
    customer.lends = list->value(QStringLiteral("PUJCKY")).toInt();
    return customer;
}

qint64 TLendPage::CurrentVideo() const
{
    const BrowseQuery *list = VideoList();
    // Returns 0 when there is no video list or no current row.
    return list && list->currentRow() >= 0 ? list->value(0).toLongLong() : 0;
}

void TLendPage::CurrentCustomerChanged(qint64 customer, const QString &name)
{
    // A box the clerk is typing in is left alone, so following the list never overwrites a search
    // in progress.
    if (!ClerkTypesIn(Int64EditLendCustomer))
        Int64EditLendCustomer->SetValue(customer);
    if (!ClerkTypesIn(ComboBoxLendName))
        ComboBoxLendName->setEditText(name);
    ShowCustomerTexts(m_customerPanel, CustomerList(), true);
    // The basket holds the videos of the customer who was current.
    if (!m_tableLend->isEmpty() && !(MainDesk() && MainDesk()->keepsBasketOf(customer))) {
        m_tableLend->emptyTable();
        SetStatusBarLend();
    }
}

void TLendPage::CurrentVideoChanged(qint64 video, const QString &title)
{
    if (!ClerkTypesIn(Int64EditLendVideo))
        Int64EditLendVideo->SetValue(video);
    if (!ClerkTypesIn(ComboBoxLendTitle))
        ComboBoxLendTitle->setEditText(title);
}

void TLendPage::Int64EditLendCustomerChange()
{
    TCustomerList *customers = MainCustomers();
    // A number that finds a customer leaves the list to update the boxes; otherwise the name is
    // cleared and the customer texts are shown with false.
    if (customers && customers->FindCustomerByNumber(Int64EditLendCustomer->text()))
        return;
    ComboBoxLendName->ClearBox();
    ShowCustomerTexts(m_customerPanel, CustomerList(), false);
}

void TLendPage::ComboBoxLendNameChange()
{
    TCustomerList *customers = MainCustomers();
    // The same for the name box: if no customer matches, the number is cleared.
    if (customers && customers->FindCustomerOfBox(ComboBoxLendName))
        return;
    Int64EditLendCustomer->setText(QString());
    ShowCustomerTexts(m_customerPanel, CustomerList(), false);
}

void TLendPage::Int64EditLendVideoChange()
{
    TVideoList *videos = MainVideos();
    // If the number finds no video, or there is no video page, the title box is cleared.
    if (!videos || !videos->FindVideoByNumber(Int64EditLendVideo->text()))
        ComboBoxLendTitle->ClearBox();
}

void TLendPage::ComboBoxLendTitleChange()
{
    TVideoList *videos = MainVideos();
    if (!videos || !videos->FindVideoByTitle(ComboBoxLendTitle->currentText()))
        Int64EditLendVideo->setText(QString());
}

// ---------------------------------------------------------------------------------------
// The basket

void TLendPage::DataSourceLendDataChange()
{
    // The delete and lend actions are enabled exactly when the basket has at least one line.
    const bool lines = !m_tableLend->isEmpty();
    for (ValmedoAction basketAction : {ValmedoAction::LendDelete, ValmedoAction::LendLend})
        if (QAction *action = WindowAction(basketAction))
            action->setEnabled(lines);
}

void TLendPage::SetStatusBarLend()
{
    // The basket's totals and line count are shown in the panels, with the payment formatted
    // through " Platba: %m".
    ShowBasketTotals(m_tableLend->totals(), m_tableLend->recordCount(), QStringLiteral(" Platba: %m"), m_statusPanels);
}

QStringList TLendPage::StatusTexts() const
{
    return BasketStatusTexts(m_statusPanels);
}

void TLendPage::SplitterLendMoved()
{
    // The basket's two buttons stand beside the basket, below the buttons above them.
    const int header = PanelGridLend->mapTo(this, QPoint(0, 0)).y() - PanelLendFunction->y();
    // Example: basket title at 300 in the page, column at 40, Select's bottom at 200 gives top =
    // max(260, 204) = 260, with Lend at 332.
    const int top = qMax(header, SpeedButtonLendSelect->geometry().bottom() + 4);
    SpeedButtonLendDelete->move(SpeedButtonLendSelect->x(), top);
    SpeedButtonLendLend->move(SpeedButtonLendSelect->x(), top + 72);
}

void TLendPage::FocusLendCustomer()
{
    Int64EditLendCustomer->setFocus();
    Int64EditLendCustomer->selectAll();
}

// ---------------------------------------------------------------------------------------
// The actions

void TLendPage::LendStart(bool addAtOnce, qint64 video)
{
    ::LendStart(*this, addAtOnce, video);
}

void TLendPage::ActionLendNewExecute()
{
    if (TCustomerList *customers = MainCustomers())
        customers->ActionCustomerNewExecute();
}

void TLendPage::ActionLendLendExecute()
{
    ::ActionLendLendExecute(*this);
}

void TLendPage::ActionLendDeleteExecute()
{
    // When the last line goes, the focus returns to the customer number with its text selected.
    DeleteLendItem(*this);
    if (m_tableLend->isEmpty())
        ActiveControlSelectAll(Int64EditLendCustomer, FormValmedo);
}

void TLendPage::ActionLendSelectExecute(QObject *sender)
{
    // A video dropped on the titles or the indicator column of the basket.
    if (auto *grid = qobject_cast<TRxDBGridEx *>(sender); grid && !GridMouseInData(grid))
        return;
    QWidget *focused = MainWindowFocus();
    bool selectText = true;
    // Every return selects the text in the main window's focused control, except the path that
    // clears selectText.
    const auto finish = qScopeGuard([&selectText] {
        if (selectText)
            SelectAllInMainWindow();
    });
    const auto inform = [focused](const QString &text, const QString &detail) {
        ShowInformation(text, detail, true, focused);
    };

    // The customer, whatever has the focus.
    if (!DataSetHasRecords(*CustomerList())) {
        inform(QStringLiteral("V evidenci není žádný zákazník..."), CheckFilterText);
        return;
    }
    const LendCustomer customer = CurrentCustomer();
    // The typed number must be the current customer's, so a number that found nobody stops here.
    if (Int64EditLendCustomer->Value() != customer.number) {
        inform(QStringLiteral("Hledaný kód zákazníka nenalezen..."),
               QStringLiteral("Hledaný kód: [%1]").arg(Int64EditLendCustomer->Value()));
        return;
    }
    // The box's text only has to contain the name, so extra text around it still matches.
    if (!ComboBoxLendName->currentText().contains(customer.name)) {
        inform(QStringLiteral("Hledané jméno zákazníka nenalezeno..."),
               QStringLiteral("Hledané jméno: [%1]").arg(ComboBoxLendName->currentText()));
        return;
    }
    // A restriction of '!' refuses any lend to the customer.
    if (customer.restriction == QLatin1Char('!')) {
        inform(QStringLiteral("Tento zákazník má zákaz půjčování..."), CustomerCaption(customer.number, customer.name));
        return;
    }
    // The clerk has just picked the customer: what he has out, then the dialog on the
    // current video, not yet added.
    if (FocusIn(focused, Int64EditLendCustomer) || FocusIn(focused, ComboBoxLendName)) {
        if (FormSetupVideo->CheckBoxLendInformation->isChecked() && CustomerHasLent(customer.number)) {
            PlayWave(QStringLiteral("Information.wav"));
            TFormInformationLend information(customer.number, customer.name);
            ExecModal(&information);
        }
        LendStart(false, CurrentVideo());
        return;
    }

    // The video.
    if (!DataSetHasRecords(*VideoList())) {
        inform(QStringLiteral("V evidenci není žádné video..."), CheckFilterText);
        return;
    }
    // With the basket focused, the dialog opens on the basket's current line, which is already in
    // it, and no text is selected.
    if (focused == RxDBGridLend && !m_tableLend->isEmpty()) {
        // Opened on the basket's line, which is in the basket already.
        selectText = false;
        LendStart(true, m_tableLend->currentVideo());
        return;
    }
    // A video number that the search did not find stops here, while the title is checked for exact
    // equality only when its box has the focus.
    if (focused == Int64EditLendVideo && Int64EditLendVideo->Value() != CurrentVideo()) {
        inform(QStringLiteral("Hledaný kód videa nenalezen..."),
               QStringLiteral("Hledaný kód: [%1]").arg(Int64EditLendVideo->Value()));
        return;
    }
    if (FocusIn(focused, ComboBoxLendTitle)
        && ComboBoxLendTitle->currentText() != VideoList()->value(Title).toString()) {
        inform(QStringLiteral("Hledaný název videa nenalezen..."),
               QStringLiteral("Hledaný název: [%1]").arg(ComboBoxLendTitle->currentText()));
        return;
    }
    // In every other case the current video of the list is added at once.
    LendStart(true, CurrentVideo());
}

// ---------------------------------------------------------------------------------------
// The mouse on the grids

void TLendPage::RxDBGridLendDblClick()
{
    // Only a double click on a data row of a non-empty basket opens the dialog, and that line is
    // not added again.
    if (GridMouseInData(RxDBGridLend) && !m_tableLend->isEmpty())
        LendStart(false, m_tableLend->currentVideo());
}

void TLendPage::RxDBGridLendDragDrop(TRxDBGridEx *source)
{
    // The basket grid is passed as the sender so that the drop point must be over its data rows.
    if (source == RxDBGridLendVideo)
        ActionLendSelectExecute(RxDBGridLend);
}

void TLendPage::RxDBGridLendVideoDragDrop(TRxDBGridEx *source)
{
    // Only rows dragged from the basket are removed; a drop from anywhere else is ignored.
    if (source == RxDBGridLend)
        ActionLendDeleteExecute();
}
