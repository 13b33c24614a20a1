/*
 * Builds the journal page of lend and return documents: a list of documents over a detail list of
 * the current document's video lines, a number box that finds a document, a filter column, a
 * status bar of totals, and print and statistics actions. The constructor creates the two queries
 * first, because the lists, the find panel and the filter are all built on them, and it registers
 * the desk hooks last. Every filter control leads to LendsFilter, which turns the controls into a
 * LendsFilterInput, sets the journal's where clause and refreshes the totals. DocumentWritten, the
 * find box and the print actions each move the journal's current row or keep it where it was.
 */
#include "rental/ULendsPage.h"

#include "core/Grids.h"
#include "core/LentLines.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/NamedWidget.h"
#include "core/RunGlobals.h"
#include "core/RunReported.h"
#include "core/USetupPrint.h"
#include "core/UValmedo.h"
#include "core/controls/DateTimePicker.h"
#include "core/controls/FindBoxes.h"
#include "core/controls/Int64Edit.h"
#include "core/controls/RadioGroup.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Lookups.h"
#include "core/database/SqlServer.h"
#include "rental/LendsStore.h"
#include "rental/UStatistics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Shared by both print actions when the journal has no rows.
const QString NoDocumentText = QStringLiteral("V evidenci není žádný doklad...");
const QString NothingToPrintText = QStringLiteral("Není co tisknout...");

// Field name, column title and width, used by DescribeFields and RegisterOpenSteps; the field
// names must match the journal statement's fields.
const ListColumn LendsColumns[] = {
    {"DOKLAD", "Doklad", 82},
    {"OPERACE", "Op.", 36},
    {"CAS", "Čas", 90},
    {"ZAKAZNIK", "Zákazník", 82},
    {"JMENO", "Jméno", 175},
    {"UZIVATEL", "Uživatel", 96},
    {"POLOZKY", "Položek", 54},
    {"PLATBA_CELKEM", "Půjčovné / Vratné [Kč]", 114},
    {"ZALOHA_CELKEM", "Přijatá / Vrácená záloha [Kč]", 138},
};
const ListColumn DetailColumns[] = {
    {"VIDEO", "Kód - Video", 68},
    {"TITUL", "Titul", 212},
    {"NOSIC", "Nosič", 66},
    {"PUJCENO", "Půjčeno", 75},
    {"VRATIT", "Do", 50},
    {"DNY", "Dny", 38},
    {"VRACENO", "Vráceno", 75},
    {"PRES", "Přes", 38},
    {"ZDARMA", "$", 26},
    {"PUJCOVNE_CELKEM", "Půjčovné [Kč]", 80},
    {"VRATNE_CELKEM", "Vratné [Kč]", 68},
    {"ZALOHA", "Záloha [Kč]", 68},
};

// Adds a bold font to the cells of the columns `bold` names, over the grid's colours.
void boldColumns(TRxDBGridEx *grid, std::function<bool(const QString &field)> bold)
{
    // The handler already on the grid (the row colouring set by ColorLentRows) is captured and
    // still runs first, with bold added on top. If boldColumns is called before any colouring is
    // set, there is nothing to chain.
    grid->OnGetCellParams = [colour = grid->OnGetCellParams, bold = std::move(bold)](
                                TRxDBGridEx *g, const QModelIndex &index, bool highlight, QFont &font,
                                QColor &fontColor, QColor &background) {
        // The captured handler is empty when no colouring was set before.
        if (colour)
            colour(g, index, highlight, font, fontColor, background);
        // The predicate is asked for each cell by its column's field name, so it can change its
        // answer with the current journal row (see colourGrids).
        if (bold(g->FieldName(index.column())))
            font.setBold(true);
    };
}

} // namespace

TLendsPage::TLendsPage(QWidget *parent)
    : TListPage(QStringLiteral("Doklady"), QStringLiteral("TabSheetLends"), QStringLiteral("Int64EditLendsVoucher"),
                QStringLiteral("LabelLendsFilter"), parent)
{
    // Must come first: CreateListPair, FollowList and the filter all take the queries.
    createQueries();
    PanelLendsFunction = CreateFunctionColumn(this, "PanelLendsFunction",
                                              {{"SpeedButtonLendsPrint", "Tisk\n[Enter]", ValmedoAction::LendsPrint},
                                               {"SpeedButtonLendsTotalPrint", "Tisk tržeb", ValmedoAction::LendsTotalPrint},
                                               {"SpeedButtonStatistics", "Statistiky", ValmedoAction::LendsStatistics}},
                                              70, QSize(64, 64));
    createFindPanel();
    createLists();
    createStatusBar();
    // Needs the find edit, the list widgets and the status bar already built, so it follows the
    // three create calls.
    FilterPanel = CreateFilter("PanelLendsSplitter", "PanelLendsFilter", Int64EditLendsVoucher,
                               {PanelLendsFind, PanelGridLends, RxDBGridLends, PanelGridLendsDetail,
                                RxDBGridLendsDetail, StatusBarLends});
    createFilterControls(FilterPanel->Panel());
    AssemblePage(this, PanelLendsFunction, PanelLendsFind, SplitterLends, StatusBarLends, FilterPanel);

    // Each function button's action id is bound to its handler here; the buttons are created only
    // with the ids.
    connectActions({
        {ValmedoAction::LendsPrint, [this] { ActionLendsPrintExecute(); }},
        {ValmedoAction::LendsTotalPrint, [this] { ActionLendsTotalPrintExecute(); }},
        {ValmedoAction::LendsStatistics, [this] { ActionLendsStatisticsExecute(); }},
    });
    // Numbers and dates shown whole, titles uncut; the name and the title give way.
    RegisterOpenSteps(70, {RxDBGridLends, LendsColumns, "JMENO"}, {RxDBGridLendsDetail, DetailColumns, "TITUL"});
    // Last, since the hooks call requeryList and DocumentWritten, which work on the queries and
    // the status bar built above.
    registerHooks();
}

TLendsPage::~TLendsPage() = default;

void TLendsPage::registerHooks()
{
    const QPointer<TLendsPage> page(this);
    // A lend or a return just written: the journal stands on its document. Without a
    // document a lend leaves the journal on its row; a return moves it to its end.
    followDesk(DeskSubject::Document, [this](const QVariant &document) {
        // A written document is requeried and located in one step by DocumentWritten, which also
        // refreshes the totals.
        if (document.isNull())
            requeryList();
        else
            DocumentWritten(document);
    });
    // A null document makes DocumentWritten move to the last row.
    followDesk(DeskSubject::JournalLast, [this](const QVariant &) { DocumentWritten(QVariant()); });
    followDesk(DeskSubject::Journal);
}

void TLendsPage::createQueries()
{
    // Their statements and the kinds of their fields come at log-in, for the engine of the
    // server then connected.
    ADOQueryLends = new BrowseQuery(this);
    ADOQueryLends->setObjectName(QStringLiteral("ADOQueryLends"));
    // Thirteen zero-padded digits, so document 42 shows as 0000000000042.
    for (const char *number : {"DOKLAD", "ZAKAZNIK"})
        ADOQueryLends->setDisplayFormat(QLatin1String(number), QStringLiteral("0000000000000"));
    // A true OPERACE, which colourGrids reads as a lend, shows "->" and a false one shows "<-",
    // matching the arrows of the operation filter.
    ADOQueryLends->setDisplayFormat(QStringLiteral("OPERACE"), QStringLiteral("->;<-"));
    ADOQueryLends->setDisplayFormat(QStringLiteral("CAS"), QStringLiteral("dd.MM.yyyy hh:mm"));
    for (const char *total : {"PLATBA_CELKEM", "ZALOHA_CELKEM"})
        ADOQueryLends->setDisplayFormat(QLatin1String(total), QStringLiteral(",0.00"));
    DescribeFields(ADOQueryLends, LendsColumns);
    // A title click sorts by the column of its table; the totals, worked out in the
    // statement, sort by their own names.
    for (const char *field : {"DOKLAD", "OPERACE", "CAS", "ZAKAZNIK"})
        ADOQueryLends->setOrigin(QLatin1String(field), QStringLiteral("tab_pujcky"));
    // The name and the user sort by their columns in the joined customer and user tables.
    ADOQueryLends->setOrigin(QStringLiteral("JMENO"), QStringLiteral("tab_zakaznik"));
    ADOQueryLends->setOrigin(QStringLiteral("UZIVATEL"), QStringLiteral("tab_uzivatel"));

    ADOQueryLendsDetail = new BrowseQuery(this);
    ADOQueryLendsDetail->setObjectName(QStringLiteral("ADOQueryLendsDetail"));
    ADOQueryLendsDetail->setDisplayFormat(QStringLiteral("VIDEO"), QStringLiteral("0000000000000"));
    // A free line shows "$" and any other line shows "-".
    ADOQueryLendsDetail->setDisplayFormat(QStringLiteral("ZDARMA"), QStringLiteral("$;-"));
    ADOQueryLendsDetail->setDisplayFormat(QStringLiteral("PUJCENO"), QStringLiteral("dd.MM.yyyy hh:mm"));
    ADOQueryLendsDetail->setDisplayFormat(QStringLiteral("VRATIT"), QStringLiteral("dd.MM.yyyy"));
    ADOQueryLendsDetail->setDisplayFormat(QStringLiteral("VRACENO"), QStringLiteral("dd.MM.yyyy hh:mm"));
    for (const char *amount : {"PUJCOVNE_CELKEM", "VRATNE_CELKEM", "ZALOHA"})
        ADOQueryLendsDetail->setDisplayFormat(QLatin1String(amount), QStringLiteral(",0.00"));
    DescribeFields(ADOQueryLendsDetail, DetailColumns);
    for (const char *field : {"VIDEO", "PUJCENA", "PUJCENO", "VRATIT", "DNY", "VRACENO", "PRES", "ZDARMA", "ZALOHA"})
        ADOQueryLendsDetail->setOrigin(QLatin1String(field), QStringLiteral("tab_pujckydetail"));
    ADOQueryLendsDetail->setOrigin(QStringLiteral("TITUL"), QStringLiteral("tab_video"));
    ADOQueryLendsDetail->setOrigin(QStringLiteral("NOSIC"), QStringLiteral("tab_nosic"));
    // Ties the detail query to the journal through DOKLAD.
    FollowList(ADOQueryLends, ADOQueryLendsDetail, QStringLiteral("DOKLAD"));
}

void TLendsPage::createFindPanel()
{
    const FindPanel find = CreateNumberFindPanel(this, "PanelLendsFind", QStringLiteral("Doklad:"),
                                                 "Int64EditLendsVoucher");
    PanelLendsFind = find.panel;
    // Kept apart from the panel: HandOn writes into it, and the print action compares it with the
    // current document.
    Int64EditLendsVoucher = find.number;
    // The box searches only while the clerk types in it: the numbers shown in it by the
    // journal's moves search nothing.
    connect(Int64EditLendsVoucher, &QLineEdit::textEdited, this, [this] {
        if (Int64EditLendsVoucher->hasFocus())
            RunReported([this] { Int64EditLendsVoucherChange(); });
    });
}

void TLendsPage::createLists()
{
    const ListPair pair = CreateListPair(this,
                                         {"SplitterLends", "PanelGridLends", QStringLiteral(" Doklady"),
                                          "RxDBGridLends", "PanelGridLendsDetail",
                                          QStringLiteral(" Detail dokladu - Video"), "RxDBGridLendsDetail"},
                                         ADOQueryLends, ADOQueryLendsDetail, {3, 2, true});
    SplitterLends = pair.splitter;
    PanelGridLends = pair.listTitle;
    RxDBGridLends = pair.list;
    PanelGridLendsDetail = pair.detailTitle;
    RxDBGridLendsDetail = pair.detail;
    // The desk's form font: the journal's many columns fit the page in it.
    for (TRxDBGridEx *grid : {RxDBGridLends, RxDBGridLendsDetail})
        grid->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    colourGrids();
    // The grid is passed as the sender, so ActionLendsPrintExecute prints only when the mouse is
    // over the grid's data rows.
    connect(RxDBGridLends, &TRxDBGridEx::DblClick, this,
            [this] { RunReported([this] { ActionLendsPrintExecute(RxDBGridLends); }); });
}

void TLendsPage::createStatusBar()
{
    // Three panels, filled by SetStatusBarLends at indexes 0 to 2 (documents, takings, deposits).
    const StatusBar status = CreateStatusBar(this, "StatusBarLends", {224, 300, 300}, true);
    StatusBarLends = status.bar;
    StatusBarLendsPanels = status.panels;
    QFont font(QStringLiteral("Arial Black"));
    font.setBold(true);
    font.setPixelSize(12);
    StatusBarLends->setFont(font);
}

void TLendsPage::colourGrids()
{
    // A document with lines out, from the cache of lent lines.
    ColorLentRows(RxDBGridLends, [this](int row) -> std::optional<bool> {
        // Field 0 of the row is taken as the document number; rows are read by index, so the
        // current row does not move while painting.
        const QVariant document = ADOQueryLends->valueAt(row, 0);
        const TLentLines *lines = WindowLentLines();
        // With no document or no lent-lines cache, the callback gives no answer instead of a
        // colour decision.
        if (document.isNull() || !lines)
            return std::nullopt;
        return lines->DocumentOverdue(document.toLongLong());
    });
    boldColumns(RxDBGridLends, [](const QString &field) { return field == QLatin1String("PLATBA_CELKEM"); });
    // The lines still out, from the lines themselves; the fee of a lend, the late fee of a
    // return in bold.
    ColorLentRows(RxDBGridLendsDetail, [this](int row) { return LineOverdue(*ADOQueryLendsDetail, row); });
    boldColumns(RxDBGridLendsDetail, [this](const QString &field) {
        // With no current document the detail grid shows nothing in bold.
        if (ADOQueryLends->currentRow() < 0)
            return false;
        // The detail shows the current document's lines, so its bold column follows that
        // document's operation. A lend makes PUJCOVNE_CELKEM bold; a return makes VRATNE_CELKEM
        // bold.
        const bool lend = ADOQueryLends->value(QStringLiteral("OPERACE")).toBool();
        return field == QLatin1String(lend ? "PUJCOVNE_CELKEM" : "VRATNE_CELKEM");
    });
}

void TLendsPage::createFilterControls(QWidget *panel)
{
    FilterColumn column(panel);
    column.Layout()->setSpacing(3);
    // Makes a framed, tightly spaced box for one radio group and adds it to the filter column.
    auto group = [panel, &column](const char *name) {
        auto *frame = Named<QFrame>(panel, name);
        frame->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(1);
        column.Layout()->addWidget(frame);
        return frame;
    };
    auto radio = [](QFrame *frame, const char *name, const QString &caption) {
        auto *b = Named<QRadioButton>(frame, name, caption);
        frame->layout()->addWidget(b);
        return b;
    };
    QFrame *operation = group("PanelOperation");
    RadioButtonOperationAll = radio(operation, "RadioButtonOperationAll", QStringLiteral("všechny operace <--/-->"));
    RadioButtonOperationLend = radio(operation, "RadioButtonOperationLend", QStringLiteral("půjčení -->"));
    RadioButtonOperationBack = radio(operation, "RadioButtonOperationBack", QStringLiteral("vracení <--"));
    // The page opens showing all operations for today.
    RadioButtonOperationAll->setChecked(true);
    QFrame *period = group("PanelPeriod");
    RadioButtonLendsAll = radio(period, "RadioButtonLendsAll", QStringLiteral("všechna období"));
    RadioButtonLendsToday = radio(period, "RadioButtonLendsToday", QStringLiteral("dnešní den"));
    RadioButtonLendsWeek = radio(period, "RadioButtonLendsWeek", QStringLiteral("tento týden"));
    RadioButtonLendsMonth = radio(period, "RadioButtonLendsMonth", QStringLiteral("tento měsíc"));
    RadioButtonLendsYear = radio(period, "RadioButtonLendsYear", QStringLiteral("tento rok"));
    RadioButtonLendsOther = radio(period, "RadioButtonLendsOther", QStringLiteral("jiné období"));
    RadioButtonLendsToday->setChecked(true);
    for (TDateTimePicker **picker : {&DateTimePickerLendsFirst, &DateTimePickerLendsSecond}) {
        *picker = new TDateTimePicker(period);
        (*picker)->CheckBox()->hide(); // always a bound: the box is for the customer filter
        (*picker)->SetDate(RunDate());
        period->layout()->addWidget(*picker);
    }
    DateTimePickerLendsFirst->setObjectName(QStringLiteral("DateTimePickerLendsFirst"));
    DateTimePickerLendsSecond->setObjectName(QStringLiteral("DateTimePickerLendsSecond"));
    // Each group is one Tab stop on its ticked choice; the arrows tick the next (and filter).
    UseRadioGroupKeys({RadioButtonOperationAll, RadioButtonOperationLend, RadioButtonOperationBack});
    UseRadioGroupKeys({RadioButtonLendsAll, RadioButtonLendsToday, RadioButtonLendsWeek, RadioButtonLendsMonth,
                       RadioButtonLendsYear, RadioButtonLendsOther});

    CheckBoxLendsVoucher = column.CheckBox("CheckBoxLendsVoucher", QStringLiteral("Doklady (od - do):"));
    // The ranges default to 1 through TInt64Edit::HighestNumber, so ticking a range box without
    // typing admits every number.
    Int64EditLendsVoucherFirst = column.Number("Int64EditLendsVoucherFirst", 1);
    Int64EditLendsVoucherSecond = column.Number("Int64EditLendsVoucherSecond", TInt64Edit::HighestNumber);
    CheckBoxLendsCustomer = column.CheckBox("CheckBoxLendsCustomer", QStringLiteral("Zákazníci (od - do):"));
    Int64EditLendsCustomerFirst = column.Number("Int64EditLendsCustomerFirst", 1);
    Int64EditLendsCustomerSecond = column.Number("Int64EditLendsCustomerSecond", TInt64Edit::HighestNumber);
    CheckBoxLendsUser = column.CheckBox("CheckBoxLendsUser", QStringLiteral("Uživatel:"));
    ComboBoxLendsUser = column.PickList("ComboBoxLendsUser");
    ButtonLendsFilter = column.BottomButton("ButtonLendsFilter", QStringLiteral("Filtr..."));
    ButtonLendsReset = column.BottomButton("ButtonLendsReset", QStringLiteral("Vypnout filtr"));

    // Every click and every change the clerk makes filters the journal again.
    for (QWidget *controls : {panel, static_cast<QWidget *>(operation), static_cast<QWidget *>(period)})
        ConnectFilterChanges(controls, [this] { LendsFilter(); });
    // Entering the user box (not the focus coming back from its own list or with the
    // window) reads the users again.
    OnEvent(ComboBoxLendsUser, [this](QEvent *event) {
        if (event->type() != QEvent::FocusIn)
            return;
        // Only a focus event reaches this line, so the cast to QFocusEvent holds.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            RunReported([this] { ComboBoxLendsUserEnter(); });
    });
    connect(ButtonLendsFilter, &QPushButton::clicked, this,
            [this] { RunReported([this] { ButtonLendsFilterClick(); }); });
    connect(ButtonLendsReset, &QPushButton::clicked, this,
            [this] { RunReported([this] { ButtonLendsResetClick(); }); });
}

void TLendsPage::OpenLists()
{
    // Both statements are prepared before TListPage::OpenLists opens the queries; they depend on
    // the server connected at log-in.
    PrepareLendsDetailQuery(*ADOQueryLendsDetail);
    PrepareLendsQuery(*ADOQueryLends);
    TListPage::OpenLists();
    ADOQueryLends->last(); // the newest document
}

// ---------------------------------------------------------------------------------------
// The journal, its filter and the current document

qint64 TLendsPage::CurrentDocument() const
{
    // Field 0 is read as the document number; 0 stands for no document while the query is closed.
    return ADOQueryLends->isOpen() ? ADOQueryLends->value(0).toLongLong() : 0;
}

LendsPeriod TLendsPage::CheckedPeriod() const
{
    const std::pair<QRadioButton *, LendsPeriod> periods[] = {
        {RadioButtonLendsAll, LendsPeriod::All},     {RadioButtonLendsToday, LendsPeriod::Today},
        {RadioButtonLendsWeek, LendsPeriod::Week},   {RadioButtonLendsMonth, LendsPeriod::Month},
        {RadioButtonLendsYear, LendsPeriod::Year},   {RadioButtonLendsOther, LendsPeriod::Other},
    };
    // The first ticked button wins; with none ticked the period falls back to All.
    for (const auto &[button, period] : periods) {
        if (button->isChecked())
            return period;
    }
    return LendsPeriod::All;
}

void TLendsPage::LendsFilter()
{
    LendsFilterInput input;
    if (RadioButtonOperationLend->isChecked())
        input.operation = LendsOperation::Lend;
    else if (RadioButtonOperationBack->isChecked())
        input.operation = LendsOperation::Back;
    const LendsPeriod period = CheckedPeriod();
    // A preset period first writes its days into the pickers, so the pickers always show the
    // bounds the filter uses. With Other, the clerk's own dates stand.
    if (period != LendsPeriod::All && period != LendsPeriod::Other) {
        const auto [first, last] = LendsPeriodDays(period, RunDate());
        DateTimePickerLendsFirst->SetDate(first);
        DateTimePickerLendsSecond->SetDate(last);
    }
    // All sets no day bounds. Every other period reads them back from the pickers.
    if (period != LendsPeriod::All)
        input.days = std::pair(DateTimePickerLendsFirst->Date(), DateTimePickerLendsSecond->Date());
    // The pickers are editable only for Other; under All they keep their last dates but are
    // disabled.
    DateTimePickerLendsFirst->setEnabled(period == LendsPeriod::Other);
    DateTimePickerLendsSecond->setEnabled(period == LendsPeriod::Other);

    // Each range box enables its two edits on every run. The bounds are read even when a range is
    // off, and the on flags decide whether they apply.
    input.documentsOn = CheckBoxLendsVoucher->isChecked();
    Int64EditLendsVoucherFirst->setEnabled(input.documentsOn);
    Int64EditLendsVoucherSecond->setEnabled(input.documentsOn);
    input.documentFirst = NumberBound(Int64EditLendsVoucherFirst);
    input.documentSecond = NumberBound(Int64EditLendsVoucherSecond);
    input.customersOn = CheckBoxLendsCustomer->isChecked();
    Int64EditLendsCustomerFirst->setEnabled(input.customersOn);
    Int64EditLendsCustomerSecond->setEnabled(input.customersOn);
    input.customerFirst = NumberBound(Int64EditLendsCustomerFirst);
    input.customerSecond = NumberBound(Int64EditLendsCustomerSecond);
    ComboBoxLendsUser->setEnabled(CheckBoxLendsUser->isChecked());
    // currentIndex is -1 when no user is chosen; then no user condition is set, even with the box
    // ticked.
    if (CheckBoxLendsUser->isChecked() && ComboBoxLendsUser->currentIndex() >= 0)
        input.user = GetUserId(ComboBoxLendsUser->currentText());

    ShowProgress(QStringLiteral("Probíhá filtrování databáze..."));
    {
        // HideProgress runs when the block ends, even if SetQueryWhere throws.
        const auto hide = qScopeGuard([] { HideProgress(); });
        OneRowChange once(*ADOQueryLends);
        SetQueryWhere(*ADOQueryLends, LendsFilterWhere(input));
    }
    // Outside the block, so the totals are summed over the newly filtered rows.
    SetStatusBarLends();
}

void TLendsPage::SetStatusBarLends()
{
    HourGlass hourGlass;
    // Sums every row the journal holds now, under the current filter.
    const JournalTotals totals = SumJournal(*ADOQueryLends);
    StatusBarLendsPanels[0]->setText(QStringLiteral(" Dokladů: %1").arg(totals.documents));
    StatusBarLendsPanels[1]->setText(FormatMoney(QStringLiteral(" Tržba: %m"), totals.payments));
    StatusBarLendsPanels[2]->setText(FormatMoney(QStringLiteral(" Zálohy: %m"), totals.deposits));
}

QStringList TLendsPage::StatusTexts() const
{
    // The panels' texts as shown, in panel order.
    return {StatusBarLendsPanels[0]->text(), StatusBarLendsPanels[1]->text(), StatusBarLendsPanels[2]->text()};
}

void TLendsPage::DocumentWritten(const QVariant &document)
{
    if (document.isNull()) {
        // A closed journal is left alone; the totals are still refreshed below.
        if (ADOQueryLends->isOpen())
            ADOQueryLends->last();
    } else {
        OneRowChange once(*ADOQueryLends);
        // Requeries the journal and places it on the written document.
        RequeryLocate(*ADOQueryLends, document);
    }
    SetStatusBarLends();
}

void TLendsPage::HandOn()
{
    // A number the clerk is typing is not overwritten by the current document.
    if (!ClerkTypesIn(Int64EditLendsVoucher))
        Int64EditLendsVoucher->SetValue(CurrentDocument());
}

void TLendsPage::Int64EditLendsVoucherChange()
{
    // An empty text or a number no document listed has leaves the journal where it is.
    LocateExact(*ADOQueryLends, QStringLiteral("DOKLAD"), Int64EditLendsVoucher->text());
}

void TLendsPage::ComboBoxLendsUserEnter()
{
    // The user list is read again each time; the user chosen stays chosen while he exists
    // (user names tell letter case apart).
    RefillPickList(ComboBoxLendsUser, FillUserList, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TLendsPage::ButtonLendsFilterClick()
{
    // The separate filter window works on the journal, so the totals are recomputed after it.
    RunFilterWindow(ADOQueryLends);
    SetStatusBarLends();
}

void TLendsPage::ButtonLendsResetClick()
{
    // The customer range keeps its state.
    RadioButtonOperationAll->setChecked(true);
    RadioButtonLendsAll->setChecked(true);
    CheckBoxLendsVoucher->setChecked(false);
    CheckBoxLendsUser->setChecked(false);
    // Filters once with all the reset choices.
    LendsFilter();
}

// ---------------------------------------------------------------------------------------
// The actions

void TLendsPage::ActionLendsPrintExecute(QObject *sender)
{
    // From a grid double click, nothing prints unless the mouse is over the grid's data rows.
    if (auto *grid = qobject_cast<TRxDBGridEx *>(sender); grid && !GridMouseInData(grid))
        return;
    // Runs on every exit, the early returns included.
    const auto finish = qScopeGuard([] { SelectAllInMainWindow(); });
    QWidget *active = MainWindowFocus();
    if (!DataSetHasRecords(*ADOQueryLends)) {
        ShowInformation(NoDocumentText, NothingToPrintText, true, active);
        return;
    }
    // Enter in the find box after a number that no listed document has leaves the journal where it
    // was. For example, typing 57 while the journal stays on 42 reports "Doklad: [57]" instead of
    // printing document 42.
    if (active == Int64EditLendsVoucher && Int64EditLendsVoucher->Value() != CurrentDocument()) {
        ShowInformation(QStringLiteral("Hledaný doklad o prodeji nenalezen..."),
                        QStringLiteral("Doklad: [%1]").arg(Int64EditLendsVoucher->Value()), true, active);
        return;
    }
    // Prints the current document as a lend or a return by its OPERACE. A copy is requested only
    // when the print setup form exists and its copy box is ticked.
    FormValmedo->parts().journalReceipt(CurrentDocument(), ADOQueryLends->value(QStringLiteral("OPERACE")).toBool(),
                                        FormSetupPrint && FormSetupPrint->CheckBoxCopy->isChecked());
}

void TLendsPage::ActionLendsTotalPrintExecute()
{
    const auto finish = qScopeGuard([] { SelectAllInMainWindow(); });
    if (!DataSetHasRecords(*ADOQueryLends)) {
        ShowInformation(NoDocumentText, NothingToPrintText, true, MainWindowFocus());
        return;
    }
    const PrintHandler &print = FormValmedo->parts().prints.at(ValmedoAction::LendsTotalPrint);
    // The report walks the journal's rows; the journal stays on its document.
    OneRowChange once(*ADOQueryLends);
    // The current row is bookmarked before print walks the rows. The guard `back` is declared
    // after `once`, so it is destroyed first and restores the bookmark while `once` still exists.
    const DataSet::Bookmark mark = ADOQueryLends->bookmark();
    const auto back = qScopeGuard([this, mark] {
        ADOQueryLends->gotoBookmark(mark);
        ADOQueryLends->freeBookmark(mark);
    });
    print();
}

void TLendsPage::ActionLendsStatisticsExecute()
{
    {
        // The dialog holds a reference to the journal, and the block ends its life before the
        // focus handling below.
        TFormStatistics statistics(*ADOQueryLends, FormValmedo);
        ExecModal(&statistics);
    }
    SelectAllInMainWindow();
}
