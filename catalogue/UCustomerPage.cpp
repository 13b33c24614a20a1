/*
 * The customers page of the main window. The constructor builds the list and history queries, the
 * function column, the find panel, the list pair, the status bar and the filter panel, in that
 * order, then assembles them and binds the customer actions. The filter controls feed
 * CustomerFilter, which sets the list query's where clause and recounts. FollowList passes the
 * list's ZAKAZNIK to the history. DataSourceCustomerDataChange keeps the find boxes on the current
 * row and emits CurrentCustomerChanged, which other objects join through followCurrent. The new,
 * edit and delete actions change the database through logged changes and then requery this list
 * and OtherLists.
 */
#include "catalogue/UCustomerPage.h"

#include "catalogue/CatalogueStore.h"
#include "catalogue/CustomerStore.h"
#include "catalogue/FindProposals.h"
#include "catalogue/ListPage.h"
#include "catalogue/UCustomerEdit.h"
#include "catalogue/UCustomerFind.h"
#include "catalogue/UCustomerNew.h"
#include "core/Grids.h"
#include "core/LentLines.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/NamedWidget.h"
#include "core/RunGlobals.h"
#include "core/RunReported.h"
#include "core/UValmedo.h"
#include "core/Utils.h"
#include "core/controls/DateTimePicker.h"
#include "core/controls/FilterPanel.h"
#include "core/controls/FindBoxes.h"
#include "core/controls/Int64Edit.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Database.h"
#include "core/database/Lookups.h"
#include "core/database/SqlServer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The message shown by edit, delete and print when the filtered list has no rows.
const QString NoCustomerText = QStringLiteral("V evidenci není žádný zákazník...");

// The customer grid's columns, in grid order; DescribeFields uses them for the list query, and the
// open step lays out the grid from them.
const ListColumn CustomerColumns[] = {
    {"ZAKAZNIK", "Kód - zákazník", 82, 0}, {"JMENO", "Jméno", 234, 0},   {"TELEFON", "Telefon", 0, 60},
    {"ADRESA1", "Adresa", 258, 0},         {"ADRESA2", "Adresa", 0, 258}, {"RC", "RČ", 74, 0},
    {"OP", "", 68, 0},                     {"REGISTRACE", "Registrace", 90, 0},
    {"OMEZENI", "Om.", 36, 0},             {"PUJCKY", ">>", 30, 0},      {"TEXT", "Text", 0, 512},
};
// The history grid's columns, used the same way for the detail query.
const ListColumn HistoryColumns[] = {
    {"VIDEO", "Kód - video", 82, 0}, {"TITUL", "Titul", 445, 0},    {"NOSIC", "Nosič", 76, 0},
    {"ZDARMA", "$", 26, 0},          {"PUJCENO", "Půjčeno", 90, 0}, {"VRATIT", "Do", 60, 0},
    {"VRACENO", "Vráceno", 90, 0},
};

// The other lists that show customers' data.
const DeskSubjects OtherLists = DeskSubject::Videos | DeskSubject::LentVideos | DeskSubject::Journal;

// True only when the sender is one of the three named name boxes; a null sender gives false. The
// find dialog then starts in its name field.
bool isNameBox(const QObject *sender)
{
    static const QStringList names{QStringLiteral("ComboBoxCustomerName"), QStringLiteral("ComboBoxLendName"),
                                   QStringLiteral("ComboBoxBackName")};
    return sender && names.contains(sender->objectName());
}

} // namespace

TCustomerPage::TCustomerPage(QWidget *parent)
    : TListPage(QStringLiteral("Zákazníci"), QStringLiteral("TabSheetCustomer"),
                QStringLiteral("Int64EditCustomerCustomer"), QStringLiteral("LabelCustomerFilter"), parent)
{
    // The queries come first because the list pair binds its grids to them.
    createQueries();
    PanelCustomerFunction = CreateFunctionColumn(this, "PanelCustomerFunction",
                                                 {{"SpeedButtonCustomerNew", "Nový\n[F2]", ValmedoAction::CustomerNew},
                                                  {"SpeedButtonCustomerEdit", "Editace\n[Enter]", ValmedoAction::CustomerEdit},
                                                  {"SpeedButtonCustomerDelete", "Vyřadit\n[Del]", ValmedoAction::CustomerDelete},
                                                  {"SpeedButtonCustomerExportImport", "Import\nExport",
                                                   ValmedoAction::CustomerExportImport},
                                                  {"SpeedButtonCustomerPrint", "Tisk", ValmedoAction::CustomerPrint}});
    createFindPanel();
    createLists();
    // One 224-pixel panel, which holds the count, and a sunken panel filling the rest.
    const StatusBar status = CreateStatusBar(this, "StatusBarCustomer", {224}, true);
    StatusBarCustomer = status.bar;
    StatusBarCustomerPanel0 = status.panels[0];
    // Created after the find panel and the lists, because those widgets are among the six whose
    // mouse-over folds the panel away.
    FilterPanel = CreateFilter("PanelCustomerSplitter", "PanelCustomerFilter", Int64EditCustomerCustomer,
                               {PanelCustomerFind, PanelCustomerGrid, RxDBGridCustomer, PanelCustomerDetailPanel,
                                RxDBGridCustomerVideo, StatusBarCustomer});
    // The controls go into the panel that CreateFilter returned.
    createFilterControls(FilterPanel->Panel());
    AssemblePage(this, PanelCustomerFunction, PanelCustomerFind, SplitterCustomer, StatusBarCustomer, FilterPanel);

    connectActions({
        {ValmedoAction::CustomerFind, [this] { ActionCustomerFindExecute(); }},
        {ValmedoAction::CustomerNew, [this] { ActionCustomerNewExecute(); }},
        {ValmedoAction::CustomerEdit, [this] { ActionCustomerEditExecute(); }},
        {ValmedoAction::CustomerDelete, [this] { ActionCustomerDeleteExecute(); }},
        {ValmedoAction::CustomerExportImport, [this] { ActionCustomerExportImportExecute(); }},
        {ValmedoAction::CustomerPrint, [this] { ActionCustomerPrintExecute(); }},
    });
    // Numbers and dates shown whole; the name and the title give way.
    RegisterOpenSteps(10, {RxDBGridCustomer, CustomerColumns, "JMENO"},
                      {RxDBGridCustomerVideo, HistoryColumns, "TITUL"});
}

TCustomerPage::~TCustomerPage() = default;

void TCustomerPage::createQueries()
{
    ADOQueryCustomer = new BrowseQuery(this);
    ADOQueryCustomer->setObjectName(QStringLiteral("ADOQueryCustomer"));
    ADOQueryCustomer->setSql(CustomerListSql());
    ADOQueryCustomer->setFieldKind(QStringLiteral("ZAKAZNIK"), FieldKind::Int64);
    ADOQueryCustomer->setFieldKind(QStringLiteral("REGISTRACE"), FieldKind::DateTime);
    ADOQueryCustomer->setFieldKind(QStringLiteral("OMEZENI"), FieldKind::Text);
    ADOQueryCustomer->setFieldKind(QStringLiteral("PUJCKY"), FieldKind::Integer);
    DescribeFields(ADOQueryCustomer, CustomerColumns, QStringLiteral("tab_zakaznik"));
    // The number is zero-padded to 13 digits, so 42 shows as 0000000000042, and it is left-aligned
    // like text.
    ADOQueryCustomer->setDisplayFormat(QStringLiteral("ZAKAZNIK"), QStringLiteral("0000000000000"));
    ADOQueryCustomer->setAlignment(QStringLiteral("ZAKAZNIK"), Qt::AlignLeft);
    // Registration shows day, month, year, hours and minutes.
    ADOQueryCustomer->setDisplayFormat(QStringLiteral("REGISTRACE"), QStringLiteral("dd.MM.yyyy hh:mm"));
    ADOQueryCustomer->setAlignment(QStringLiteral("OMEZENI"), Qt::AlignHCenter);

    ADOQueryCustomerVideo = new BrowseQuery(this);
    ADOQueryCustomerVideo->setObjectName(QStringLiteral("ADOQueryCustomerVideo"));
    ADOQueryCustomerVideo->setSql(CustomerHistorySql());
    DescribeFields(ADOQueryCustomerVideo, HistoryColumns);
    // In the customer's history, the other side's number is the video.
    DescribeHistory(ADOQueryCustomerVideo, QStringLiteral("VIDEO"));
    ADOQueryCustomerVideo->setOrigin(QStringLiteral("TITUL"), QStringLiteral("tab_video"));
    ADOQueryCustomerVideo->setOrigin(QStringLiteral("NOSIC"), QStringLiteral("tab_nosic"));

    // The cache behind the row colouring. It is requeried whenever the lent-lines desk subject
    // signals.
    m_lentLines = new TLentLines(this);
    followDesk(DeskSubject::Customers);
    followDesk(DeskSubject::LentLines, [this](const QVariant &) { m_lentLines->Requery(); });
    // ZAKAZNIK is the detail's parameter, so the history follows the current customer.
    FollowList(ADOQueryCustomer, ADOQueryCustomerVideo, QStringLiteral("ZAKAZNIK"));
}

void TCustomerPage::createFindPanel()
{
    const FindPanel find = CreateFindPanel(this, "PanelCustomerFind", "Int64EditCustomerCustomer",
                                           QStringLiteral("Jméno:"), "ComboBoxCustomerName");
    PanelCustomerFind = find.panel;
    Int64EditCustomerCustomer = find.number;
    ComboBoxCustomerName = find.text;
    // The second callback runs the find with the number box as sender, so isNameBox gives false
    // and the dialog starts in the number.
    MakeNumberFindBox(Int64EditCustomerCustomer, [this] { Int64EditCustomerCustomerChange(); },
                      [this] { ActionCustomerFindExecute(Int64EditCustomerCustomer); });
    ProposeCustomerNames(ComboBoxCustomerName);
    // A change in the name box locates the customer behind the chosen proposal.
    ComboBoxCustomerName->OnChange = [this] { ComboBoxCustomerNameChange(); };
    connect(ComboBoxCustomerName, &TFindComboBox::DblClick, this,
            [this] { RunReported([this] { ActionCustomerFindExecute(ComboBoxCustomerName); }); });
}

void TCustomerPage::createLists()
{
    const ListPair pair = CreateListPair(this,
                                         {"SplitterCustomer", "PanelCustomerGrid", QStringLiteral(" Zákazníci"),
                                          "RxDBGridCustomer", "PanelCustomerDetailPanel",
                                          QStringLiteral(" Detail - video"), "RxDBGridCustomerVideo"},
                                         ADOQueryCustomer, ADOQueryCustomerVideo);
    SplitterCustomer = pair.splitter;
    PanelCustomerGrid = pair.listTitle;
    RxDBGridCustomer = pair.list;
    PanelCustomerDetailPanel = pair.detailTitle;
    RxDBGridCustomerVideo = pair.detail;
    // The customers with something out, from the cache of lent lines.
    ColorLentRows(RxDBGridCustomer, [this](int row) -> std::optional<bool> {
        const QVariant customer = ADOQueryCustomer->valueAt(row, 0);
        // Rows without a number get no colour; the others get whatever the cache reports for that
        // customer.
        if (customer.isNull())
            return std::nullopt;
        return m_lentLines->CustomerOverdue(customer.toLongLong());
    });
    ColourHistoryRows(RxDBGridCustomerVideo, ADOQueryCustomerVideo);
    // The grid is passed as sender so that ActionCustomerEditExecute can ignore double clicks
    // outside the data rows.
    connect(RxDBGridCustomer, &TRxDBGridEx::DblClick, this,
            [this] { RunReported([this] { ActionCustomerEditExecute(RxDBGridCustomer); }); });
    DeleteKeyWhileFocused(RxDBGridCustomer, ValmedoAction::CustomerDelete);
}

void TCustomerPage::createFilterControls(QWidget *panel)
{
    FilterColumn column(panel);
    CheckBoxCustomerCustomer = column.CheckBox("CheckBoxCustomerCustomer", QStringLiteral("Kód (od - do):"));
    Int64EditCustomerCustomerFirst = column.Number("Int64EditCustomerCustomerFirst", 0);
    // The upper bound starts at the highest number, so ticking the code box alone leaves no
    // customer out.
    Int64EditCustomerCustomerSecond = column.Number("Int64EditCustomerCustomerSecond", TInt64Edit::HighestNumber);
    CheckBoxCustomerName = column.CheckBox("CheckBoxCustomerName", QStringLiteral("Jména začínající na:"));
    EditCustomerName = column.Edit("EditCustomerName", 32);
    CheckBoxCustomerLimit = column.CheckBox("CheckBoxCustomerLimit", QStringLiteral("Omezení:"));
    ComboBoxCustomerLimit = column.PickList("ComboBoxCustomerLimit");
    ComboBoxCustomerLimit->addItems(CustomerLimitCaptions());
    // No restriction is chosen at first.
    ComboBoxCustomerLimit->setCurrentIndex(-1);
    CheckBoxCustomerRegistration = column.CheckBox("CheckBoxCustomerRegistration", QStringLiteral("Registrace (od - do):"));
    DateTimePickerCustomerRegistrationFirst = column.DatePicker("DateTimePickerCustomerRegistrationFirst");
    DateTimePickerCustomerRegistrationSecond = column.DatePicker("DateTimePickerCustomerRegistrationSecond");
    CheckBoxCustomerLend = column.CheckBox("CheckBoxCustomerLend", QStringLiteral("Zákazníci kteří mají něco půjčeno"));
    CheckBoxCustomerLater = column.CheckBox("CheckBoxCustomerLater", QStringLiteral("Zákazníci kteří video již měli vrátit"));
    ButtonCustomerFilter = column.BottomButton("ButtonCustomerFilter", QStringLiteral("Filtr..."));
    ButtonCustomerReset = column.BottomButton("ButtonCustomerReset", QStringLiteral("Vypnout filtr"));
    // Any change in the panel reruns CustomerFilter.
    ConnectFilterChanges(panel, [this] { CustomerFilter(); });
    connect(ButtonCustomerFilter, &QPushButton::clicked, this,
            [this] { RunReported([this] { ButtonCustomerFilterClick(); }); });
    connect(ButtonCustomerReset, &QPushButton::clicked, this,
            [this] { RunReported([this] { ButtonCustomerResetClick(); }); });
}

// ---------------------------------------------------------------------------------------
// The list, its filter and the current customer

qint64 TCustomerPage::CurrentCustomer() const
{
    // Column 0 is the key number; a closed query gives 0.
    return ADOQueryCustomer->isOpen() ? ADOQueryCustomer->value(0).toLongLong() : 0;
}

QString TCustomerPage::CurrentName() const
{
    return ADOQueryCustomer->isOpen() ? ADOQueryCustomer->value(QStringLiteral("JMENO")).toString() : QString();
}

void TCustomerPage::CustomerFilter()
{
    // Each bound control is enabled only while its box is ticked; this is updated on every filter
    // change.
    Int64EditCustomerCustomerFirst->setEnabled(CheckBoxCustomerCustomer->isChecked());
    Int64EditCustomerCustomerSecond->setEnabled(CheckBoxCustomerCustomer->isChecked());
    EditCustomerName->setEnabled(CheckBoxCustomerName->isChecked());
    ComboBoxCustomerLimit->setEnabled(CheckBoxCustomerLimit->isChecked());
    DateTimePickerCustomerRegistrationFirst->setEnabled(CheckBoxCustomerRegistration->isChecked());
    DateTimePickerCustomerRegistrationSecond->setEnabled(CheckBoxCustomerRegistration->isChecked());

    // Values of unticked sections are passed too; CustomerFilterWhere uses the on flags to choose
    // what counts.
    CustomerFilterInput input;
    input.codeOn = CheckBoxCustomerCustomer->isChecked();
    input.codeFirst = NumberBound(Int64EditCustomerCustomerFirst);
    input.codeSecond = NumberBound(Int64EditCustomerCustomerSecond);
    input.nameOn = CheckBoxCustomerName->isChecked();
    input.name = EditCustomerName->text();
    input.limitOn = CheckBoxCustomerLimit->isChecked();
    input.limit = ComboBoxCustomerLimit->currentIndex();
    input.registrationOn = CheckBoxCustomerRegistration->isChecked();
    input.registrationFirst = DateBound(DateTimePickerCustomerRegistrationFirst);
    input.registrationSecond = DateBound(DateTimePickerCustomerRegistrationSecond);
    input.lent = CheckBoxCustomerLend->isChecked();
    input.overdue = CheckBoxCustomerLater->isChecked();
    // The overdue test compares against the run date, not the clock.
    input.runDate = RunDate();
    {
        // The guard is scoped to the change of the where clause, so it ends before the list is
        // counted.
        OneRowChange once(*ADOQueryCustomer);
        SetQueryWhere(*ADOQueryCustomer, CustomerFilterWhere(input, CurrentServer()->dialect()));
    }
    SetStatusBarCustomer();
}

void TCustomerPage::SetStatusBarCustomer()
{
    // Counts the filtered list from the query, for example " Zákazníků: 12".
    StatusBarCustomerPanel0->setText(QStringLiteral(" Zákazníků: %1").arg(CountCustomers(*ADOQueryCustomer)));
}

QString TCustomerPage::StatusText() const
{
    return StatusBarCustomerPanel0->text();
}

void TCustomerPage::ButtonCustomerFilterClick()
{
    RunFilterWindow(ADOQueryCustomer);
}

// Five boxes are unticked and the list is then filtered once, not once per box.
void TCustomerPage::ButtonCustomerResetClick()
{
    // The overdue box keeps its state.
    for (QCheckBox *box : {CheckBoxCustomerCustomer, CheckBoxCustomerName, CheckBoxCustomerLimit,
                           CheckBoxCustomerRegistration, CheckBoxCustomerLend})
        box->setChecked(false);
    CustomerFilter();
}

void TCustomerPage::DataSourceCustomerDataChange()
{
    const qint64 customer = CurrentCustomer();
    const QString name = CurrentName();
    // A find box is overwritten only while the clerk is not typing in it, so his input survives
    // row changes.
    if (!ClerkTypesIn(Int64EditCustomerCustomer))
        Int64EditCustomerCustomer->SetValue(customer);
    if (!ClerkTypesIn(ComboBoxCustomerName))
        ComboBoxCustomerName->setEditText(name);
    // The history starts at its first line for the new customer.
    ADOQueryCustomerVideo->first();
    emit CurrentCustomerChanged(customer, name);
}

void TCustomerPage::followCurrent(QObject *context, std::function<void(qint64, const QString &)> shown)
{
    // The connection lives only as long as `context`.
    connect(this, &TCustomerPage::CurrentCustomerChanged, context, std::move(shown));
}

bool TCustomerPage::FindCustomerByNumber(const QString &text)
{
    if (!LocateExact(*ADOQueryCustomer, QStringLiteral("ZAKAZNIK"), text))
        return false;
    // The boxes and listeners are updated only after a successful exact locate.
    DataSourceCustomerDataChange();
    return true;
}

bool TCustomerPage::FindCustomerOfBox(const TFindComboBox *box)
{
    // The customer behind the proposal, also one without a birth number or with a "/" in
    // his name, which the text itself could not tell apart.
    const QVariant customer = box->ProposalData();
    // Text not taken from a proposal has no data, so it counts as not found.
    if (customer.isNull() || !ADOQueryCustomer->locate(QStringLiteral("ZAKAZNIK"), customer))
        return false;
    DataSourceCustomerDataChange();
    return true;
}

void TCustomerPage::Int64EditCustomerCustomerChange()
{
    // A number that is not found clears the name, so the two boxes never show different customers.
    if (!FindCustomerByNumber(Int64EditCustomerCustomer->text()))
        ComboBoxCustomerName->ClearBox();
}

void TCustomerPage::ComboBoxCustomerNameChange()
{
    if (!FindCustomerOfBox(ComboBoxCustomerName))
        Int64EditCustomerCustomer->setText(QString());
}

// ---------------------------------------------------------------------------------------
// The actions

void TCustomerPage::ActionCustomerFindExecute(QObject *sender)
{
    TFormCustomerFind form(FormValmedo);
    // The find dialog starts in the name when the find came from a name box, and opens on the
    // current customer.
    form.StartIn(isNameBox(sender));
    form.OpenOn(CurrentCustomer());
    ExecModal(&form);
    SelectAllInMainWindow();
}

void TCustomerPage::ActionCustomerNewExecute()
{
    TFormCustomerNew form(FormValmedo);
    // The dialog proposes the lowest free number.
    form.Int64EditCustomer->ProposeNumber(LowestFreeCustomer());
    if (ExecModal(&form) == QDialog::Accepted) {
        const CustomerRecord customer = form.Record();
        // The insert runs inside a logged change; `done` reports whether it went through.
        const bool done = RunLoggedChange(QStringLiteral("Nový zákazník"), customer.number,
                                          [&] { InsertCustomer(customer); });
        ShowWarning(done, TransactionFailedText, QStringLiteral("Přidání nového zákazníka neproběhlo..."));
        // The lists are requeried on the new number whether or not the insert succeeded; a cancel
        // skips all of this.
        RequeryAfterChange(customer.number, OtherLists);
    }
    SelectAllInMainWindow();
}

bool TCustomerPage::FindBoxMissed() const
{
    // Compares the find boxes with the current row, using the customer texts.
    return ::FindBoxMissed(Int64EditCustomerCustomer, CurrentCustomer(), ComboBoxCustomerName, CurrentName(),
                           {QStringLiteral("Hledaný kód zákazníka nenalezen..."),
                            QStringLiteral("Hledané jméno zákazníka nenalezeno..."),
                            QStringLiteral("Hledané jméno: [%1]")});
}

CustomerRecord TCustomerPage::CurrentRecord() const
{
    // Every field of the current row is read as text; the number and name come from the helpers.
    const auto text = [this](const char *field) { return ADOQueryCustomer->value(QLatin1String(field)).toString(); };
    CustomerRecord shown;
    shown.number = CurrentCustomer();
    shown.name = CurrentName();
    shown.phone = text("TELEFON");
    shown.address1 = text("ADRESA1");
    shown.address2 = text("ADRESA2");
    shown.birthNumber = text("RC");
    shown.identityCard = text("OP");
    shown.limit = CustomerLimitOfCode(text("OMEZENI")); // -1: none chosen, none changed
    shown.text = text("TEXT");
    return shown;
}

void TCustomerPage::ActionCustomerEditExecute(QObject *sender)
{
    // Only a double click in a grid's data area edits; other senders always pass this check.
    if (auto *grid = qobject_cast<TRxDBGridEx *>(sender); grid && !GridMouseInData(grid))
        return;
    if (!DataSetHasRecords(*ADOQueryCustomer)) {
        ShowInformation(NoCustomerText, CheckFilterText, true, MainWindowFocus());
        SelectAllInMainWindow();
        return;
    }
    // When the boxes point elsewhere the clerk has been told, and the edit stops.
    if (FindBoxMissed())
        return;
    const qint64 customer = CurrentCustomer();
    TFormCustomerEdit form(FormValmedo);
    // The base of the edit is the row as the list shows it now.
    form.Open(CurrentRecord());
    EditCurrentRow(form, customer, OtherLists,
                   {QStringLiteral("Editace zákazníka"), QStringLiteral("Editace zákazníka neproběhla..."),
                    QStringLiteral("Zákazníka změnilo jiné pracoviště..."),
                    QStringLiteral("Editace zákazníka neproběhla, zkontrolujte údaje a uložte znovu..."),
                    [&] { UpdateCustomer(form.ReadRecord(), form.Record(), form.CheckBoxHistory->isChecked()); },
                    [&] {
                        // Rereads the customer when another desk has changed him. If he is gone,
                        // false tells EditCurrentRow so.
                        const std::optional<CustomerRecord> now = ReadCustomer(customer);
                        if (now)
                            form.ShowStored(*now);
                        return now.has_value();
                    }});
    SelectAllInMainWindow();
}

void TCustomerPage::ActionCustomerDeleteExecute()
{
    // SelectAllInMainWindow runs on every return path below.
    const auto finish = qScopeGuard([] { SelectAllInMainWindow(); });
    if (!DataSetHasRecords(*ADOQueryCustomer)) {
        ShowInformation(NoCustomerText, CheckFilterText, true, MainWindowFocus());
        return;
    }
    const qint64 customer = CurrentCustomer();
    const QString caption = CustomerCaption(customer, CurrentName());
    // Checks run in order: an empty list, something out, the removal right, then the clerk's
    // confirmation.
    if (CustomerHasLent(customer)) {
        ShowInformation(QStringLiteral("Tohoto zákazníka nelze odebrat..."),
                        QStringLiteral("%1 má půjčené video...").arg(caption), true, MainWindowFocus());
        return;
    }
    if (!GetUserRight(UserName(), QStringLiteral("ZAKAZNIK_ODEBRAT"))) {
        ShowInformation(QStringLiteral("Zákazníka nelze odebrat..."),
                        QStringLiteral("Přihlášený uživatel nemá oprávnění pro tuto operaci..."));
        return;
    }
    if (!ShowQuestion(QStringLiteral("Opravdu chcete vyřadit tohoto zákazníka ?"), caption, false))
        return;
    // Taken while the row still exists; the list is requeried on it after the removal.
    const QVariant prior = GetPriorKey(*ADOQueryCustomer);
    const bool done = RunLoggedChange(QStringLiteral("Vyřazení zákazníka"), customer,
                                      [&] { RemoveCustomer(customer); });
    ShowWarning(done, TransactionFailedText, QStringLiteral("Vyřazení zákazníka neproběhlo..."));
    RequeryAfterChange(prior, OtherLists);
}

void TCustomerPage::ActionCustomerExportImportExecute()
{
    RunImportExportWindow();
    // The count is refreshed after the window closes.
    SetStatusBarCustomer();
    SelectAllInMainWindow();
}

void TCustomerPage::ActionCustomerPrintExecute()
{
    // Printing first checks that the list has rows, and shows NoCustomerText when it is empty.
    RunPagePrint(ValmedoAction::CustomerPrint, *ADOQueryCustomer, NoCustomerText);
}
