/*
 * The video tab: a list of videos above a list of the current video's lend lines, a find panel
 * with a number box and a title box, a filter column and a column of action buttons. The
 * constructor builds the two queries before any widget, because the lists and the filter are
 * handed them and the widgets made earlier. Each filter change runs VideoFilter, which rewrites
 * the list's WHERE and recounts the status bar. When a find locates a row,
 * DataSourceVideoDataChange updates the find boxes, rewinds the lend lines and emits
 * CurrentVideoChanged to those registered through followCurrent. The actions open modal dialogs
 * and, after a write, requery this list and the lists in OtherLists.
 */
#include "catalogue/UVideoPage.h"

#include "catalogue/CatalogueStore.h"
#include "catalogue/FindProposals.h"
#include "catalogue/ListPage.h"
#include "catalogue/UVideoEdit.h"
#include "catalogue/UVideoFind.h"
#include "catalogue/UVideoNew.h"
#include "catalogue/VideoStore.h"
#include "core/LentLines.h"
#include "core/Grids.h"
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

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>

namespace {

// Shown by edit and delete, and passed to printing, when the list has no rows.
const QString NoVideoText = QStringLiteral("V evidenci není žádné video...");

// Each field name is one of the columns VideoListSql selects, in the same order, because
// DescribeFields and RegisterOpenSteps take the columns by these names.
const ListColumn VideoColumns[] = {
    {"VIDEO", "Kód - video", 100, 0}, {"TITUL", "Titul", 272, 0},       {"ZAMERENI", "Žánr", 140, 0},
    {"NOSIC", "Nosič", 76, 0},         {"CENA", "Cena [Kč]", 80, 0},     {"REGISTRACE", "Registrace", 100, 0},
    {"VYPUJCENA", ">>", 30, 0},
};
// Each name is a column of VideoHistorySql; PUJCENA is selected but not shown. ZDARMA is the fifth
// entry, index 4, which the title alignment in createLists relies on.
const ListColumn HistoryColumns[] = {
    {"ZAKAZNIK", "Kód - zákazník", 100, 0}, {"JMENO", "Jméno", 220, 0},     {"ADRESA1", "Adresa", 240, 0},
    {"ZDARMA", "$", 26, 0},                 {"PUJCENO", "Půjčeno", 100, 0}, {"VRATIT", "Do:", 70, 0},
    {"VRACENO", "Vráceno", 100, 0},
};

// The other lists that show videos' data.
const DeskSubjects OtherLists = DeskSubject::Customers | DeskSubject::LentVideos | DeskSubject::Journal;

// Tells the find dialog whether it was started from a title box. Boxes are matched by object name,
// so renaming one of them makes it count as the number box, as a null sender does.
bool isTitleBox(const QObject *sender)
{
    static const QStringList names{QStringLiteral("ComboBoxVideoTitle"), QStringLiteral("ComboBoxLendTitle")};
    return sender && names.contains(sender->objectName());
}

} // namespace

// Order matters: CreateListPair takes the queries, and CreateFilter takes the number box, the find
// panel, the lists and the status bar, so all of these must exist before it runs.
TVideoPage::TVideoPage(QWidget *parent)
    : TListPage(QStringLiteral("Video"), QStringLiteral("TabSheetVideo"), QStringLiteral("Int64EditVideoVideo"),
                QStringLiteral("LabelVideoFilter"), parent)
{
    createQueries();
    followDesk(DeskSubject::Videos);
    // Each button is bound to a ValmedoAction; what the action runs is attached further down by
    // connectActions.
    PanelVideoFunction = CreateFunctionColumn(this, "PanelVideoFunction",
                                              {{"SpeedButtonVideoNew", "Nové\n[F3]", ValmedoAction::VideoNew},
                                               {"SpeedButtonVideoEdit", "Editace\n[Enter]", ValmedoAction::VideoEdit},
                                               {"SpeedButtonVideoDelete", "Vyřadit\n[Del]", ValmedoAction::VideoDelete},
                                               {"SpeedButtonVideoImportExport", "Import\nExport",
                                                ValmedoAction::VideoExportImport},
                                               {"SpeedButtonVideoPrint", "Tisk", ValmedoAction::VideoPrint}});
    createFindPanel();
    createLists();
    // Panel 0 holds the count and panel 1 the price total, as written by SetStatusBarVideo.
    const StatusBar status = CreateStatusBar(this, "StatusBarVideo", {224, 300}, false);
    StatusBarVideo = status.bar;
    StatusBarVideoPanel0 = status.panels[0];
    StatusBarVideoPanel1 = status.panels[1];
    FilterPanel = CreateFilter("PanelVideoSplitter", "PanelVideoFilter", Int64EditVideoVideo,
                               {PanelVideoFind, PanelVideoGrid, RxDBGridVideo, PanelVideoCustomerGrid,
                                RxDBGridVideoCustomer, StatusBarVideo});
    createFilterControls(FilterPanel->Panel());
    AssemblePage(this, PanelVideoFunction, PanelVideoFind, SplitterVideo, StatusBarVideo, FilterPanel);

    connectActions({
        {ValmedoAction::VideoFind, [this] { ActionVideoFindExecute(); }},
        {ValmedoAction::VideoNew, [this] { ActionVideoNewExecute(); }},
        {ValmedoAction::VideoEdit, [this] { ActionVideoEditExecute(); }},
        {ValmedoAction::VideoDelete, [this] { ActionVideoDeleteExecute(); }},
        {ValmedoAction::VideoExportImport, [this] { ActionVideoExportImportExecute(); }},
        {ValmedoAction::VideoPrint, [this] { ActionVideoPrintExecute(); }},
    });
    // Numbers and dates shown whole; the title and the name give way.
    RegisterOpenSteps(30, {RxDBGridVideo, VideoColumns, "TITUL"}, {RxDBGridVideoCustomer, HistoryColumns, "JMENO"});
}

TVideoPage::~TVideoPage() = default;

void TVideoPage::createQueries()
{
    ADOQueryVideo = new BrowseQuery(this);
    ADOQueryVideo->setObjectName(QStringLiteral("ADOQueryVideo"));
    ADOQueryVideo->setSql(VideoListSql());
    ADOQueryVideo->setFieldKind(QStringLiteral("VIDEO"), FieldKind::Int64);
    ADOQueryVideo->setFieldKind(QStringLiteral("CENA"), FieldKind::Money);
    ADOQueryVideo->setFieldKind(QStringLiteral("REGISTRACE"), FieldKind::DateTime);
    ADOQueryVideo->setFieldKind(QStringLiteral("VYPUJCENA"), FieldKind::Integer);
    DescribeFields(ADOQueryVideo, VideoColumns, QStringLiteral("tab_video"));
    ADOQueryVideo->setOrigin(QStringLiteral("ZAMERENI"), QStringLiteral("tab_zamereni"));
    ADOQueryVideo->setOrigin(QStringLiteral("NOSIC"), QStringLiteral("tab_nosic"));
    // The number is shown padded to thirteen digits, so video 42 appears as 0000000000042, and it
    // is left-aligned like text.
    ADOQueryVideo->setDisplayFormat(QStringLiteral("VIDEO"), QStringLiteral("0000000000000"));
    ADOQueryVideo->setAlignment(QStringLiteral("VIDEO"), Qt::AlignLeft);
    ADOQueryVideo->setDisplayFormat(QStringLiteral("CENA"), QStringLiteral(",0.00"));
    ADOQueryVideo->setDisplayFormat(QStringLiteral("REGISTRACE"), QStringLiteral("dd.MM.yyyy hh:mm"));

    ADOQueryVideoCustomer = new BrowseQuery(this);
    ADOQueryVideoCustomer->setObjectName(QStringLiteral("ADOQueryVideoCustomer"));
    ADOQueryVideoCustomer->setSql(VideoHistorySql());
    DescribeFields(ADOQueryVideoCustomer, HistoryColumns, QStringLiteral("tab_zakaznik"));
    DescribeHistory(ADOQueryVideoCustomer, QStringLiteral("ZAKAZNIK"));
    // The lend lines follow the current video by VIDEO, the name of the parameter in
    // VideoHistorySql's WHERE.
    FollowList(ADOQueryVideo, ADOQueryVideoCustomer, QStringLiteral("VIDEO"));
}

void TVideoPage::createFindPanel()
{
    const FindPanel find = CreateFindPanel(this, "PanelVideoFind", "Int64EditVideoVideo", QStringLiteral("Titul:"),
                                           "ComboBoxVideoTitle");
    PanelVideoFind = find.panel;
    Int64EditVideoVideo = find.number;
    ComboBoxVideoTitle = find.text;
    // Typing in the number box runs the lookup; the second callback opens the find dialog with the
    // number box as sender.
    MakeNumberFindBox(Int64EditVideoVideo, [this] { Int64EditVideoVideoChange(); },
                      [this] { ActionVideoFindExecute(Int64EditVideoVideo); });
    ProposeVideoTitles(ComboBoxVideoTitle);
    ComboBoxVideoTitle->OnChange = [this] { ComboBoxVideoTitleChange(); };
    // The title box is passed as sender, so the find dialog starts in its title field.
    connect(ComboBoxVideoTitle, &TFindComboBox::DblClick, this,
            [this] { RunReported([this] { ActionVideoFindExecute(ComboBoxVideoTitle); }); });
}

void TVideoPage::createLists()
{
    const ListPair pair = CreateListPair(this,
                                         {"SplitterVideo", "PanelVideoGrid", QStringLiteral(" Video"), "RxDBGridVideo",
                                          "PanelVideoCustomerGrid", QStringLiteral(" Detail - zákazníci"),
                                          "RxDBGridVideoCustomer"},
                                         ADOQueryVideo, ADOQueryVideoCustomer);
    SplitterVideo = pair.splitter;
    PanelVideoGrid = pair.listTitle;
    RxDBGridVideo = pair.list;
    PanelVideoCustomerGrid = pair.detailTitle;
    RxDBGridVideoCustomer = pair.detail;
    UseVideoColours(RxDBGridVideo);
    ColourHistoryRows(RxDBGridVideoCustomer, ADOQueryVideoCustomer);
    RxDBGridVideoCustomer->SetColumnTitleAlignment(4, Qt::AlignHCenter); // "$" over ZDARMA, the fifth field
    // The grid is passed as sender so that ActionVideoEditExecute can ignore double clicks outside
    // the data rows.
    connect(RxDBGridVideo, &TRxDBGridEx::DblClick, this,
            [this] { RunReported([this] { ActionVideoEditExecute(RxDBGridVideo); }); });
    DeleteKeyWhileFocused(RxDBGridVideo, ValmedoAction::VideoDelete);
}

void TVideoPage::createFilterControls(QWidget *panel)
{
    FilterColumn column(panel);
    CheckBoxVideoVideo = column.CheckBox("CheckBoxVideoVideo", QStringLiteral("Kód (od - do):"));
    Int64EditVideoVideoFirst = column.Number("Int64EditVideoVideoFirst", 0);
    Int64EditVideoVideoSecond = column.Number("Int64EditVideoVideoSecond", 0);
    CheckBoxVideoTitle = column.CheckBox("CheckBoxVideoTitle", QStringLiteral("Titul začínající na:"));
    EditVideoTitle = column.Edit("EditVideoTitle", 32);
    CheckBoxVideoDirection = column.CheckBox("CheckBoxVideoDirection", QStringLiteral("Zaměření:"));
    ComboBoxVideoDirection = column.PickList("ComboBoxVideoDirection");
    CheckBoxVideoMedium = column.CheckBox("CheckBoxVideoMedium", QStringLiteral("Nosič:"));
    ComboBoxVideoMedium = column.PickList("ComboBoxVideoMedium");
    CheckBoxVideoRegistration = column.CheckBox("CheckBoxVideoRegistration", QStringLiteral("Registrace (od - do):"));
    DateTimePickerVideoRegistrationFirst = column.DatePicker("DateTimePickerVideoRegistrationFirst");
    DateTimePickerVideoRegistrationSecond = column.DatePicker("DateTimePickerVideoRegistrationSecond");
    CheckBoxVideoLend = column.CheckBox("CheckBoxVideoLend", QStringLiteral("Půjčená videa"));
    CheckBoxVideoLater = column.CheckBox("CheckBoxVideoLater", QStringLiteral("Videa která již měla být vrácena"));
    ButtonVideoFilter = column.BottomButton("ButtonVideoFilter", QStringLiteral("Filtr..."));
    ButtonVideoReset = column.BottomButton("ButtonVideoReset", QStringLiteral("Vypnout filtr"));
    // Every change in the filter panel rebuilds the WHERE at once; there is no separate apply
    // step.
    ConnectFilterChanges(panel, [this] { VideoFilter(); });
    // Entering a pick list (not its own popup closing) refills it.
    for (auto [box, enter] : {std::pair{ComboBoxVideoDirection, &TVideoPage::ComboBoxVideoDirectionEnter},
                              std::pair{ComboBoxVideoMedium, &TVideoPage::ComboBoxVideoMediumEnter}}) {
        // The member function pointer lets one lambda serve both pick lists, each refilling only
        // itself.
        OnEvent(box, [this, enter](QEvent *event) {
            if (event->type() == QEvent::FocusIn
                && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                RunReported([this, enter] { (this->*enter)(); });
        });
    }
    connect(ButtonVideoFilter, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonVideoFilterClick(); }); });
    connect(ButtonVideoReset, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonVideoResetClick(); }); });
}

// ---------------------------------------------------------------------------------------
// The list, its filter and the current video

qint64 TVideoPage::CurrentVideo() const
{
    // Column 0 is VIDEO in VideoListSql's select. A closed query gives 0.
    return ADOQueryVideo->isOpen() ? ADOQueryVideo->value(0).toLongLong() : 0;
}

QString TVideoPage::CurrentTitle() const
{
    // A closed query gives an empty title.
    return ADOQueryVideo->isOpen() ? ADOQueryVideo->value(QStringLiteral("TITUL")).toString() : QString();
}

// Each bound control is enabled only while its box is ticked. The bounds are read even when their
// box is off, because VideoFilterWhere ignores them then.
void TVideoPage::VideoFilter()
{
    Int64EditVideoVideoFirst->setEnabled(CheckBoxVideoVideo->isChecked());
    Int64EditVideoVideoSecond->setEnabled(CheckBoxVideoVideo->isChecked());
    EditVideoTitle->setEnabled(CheckBoxVideoTitle->isChecked());
    ComboBoxVideoDirection->setEnabled(CheckBoxVideoDirection->isChecked());
    ComboBoxVideoMedium->setEnabled(CheckBoxVideoMedium->isChecked());
    DateTimePickerVideoRegistrationFirst->setEnabled(CheckBoxVideoRegistration->isChecked());
    DateTimePickerVideoRegistrationSecond->setEnabled(CheckBoxVideoRegistration->isChecked());

    VideoFilterInput input;
    // A ticked genre or medium with nothing chosen (index -1) gives an empty value, and
    // VideoFilterWhere then adds no condition for it, so the filter does not narrow the list to no
    // rows.
    auto chosen = [](QComboBox *box, int (*idOf)(const QString &)) {
        return box->currentIndex() >= 0 ? std::optional<int>(idOf(box->currentText())) : std::optional<int>();
    };
    input.codeOn = CheckBoxVideoVideo->isChecked();
    input.codeFirst = NumberBound(Int64EditVideoVideoFirst);
    input.codeSecond = NumberBound(Int64EditVideoVideoSecond);
    input.titleOn = CheckBoxVideoTitle->isChecked();
    input.title = EditVideoTitle->text();
    input.directionOn = CheckBoxVideoDirection->isChecked();
    if (input.directionOn)
        input.direction = chosen(ComboBoxVideoDirection, GetDirectionId);
    input.mediumOn = CheckBoxVideoMedium->isChecked();
    if (input.mediumOn)
        input.medium = chosen(ComboBoxVideoMedium, GetMediumId);
    input.registrationOn = CheckBoxVideoRegistration->isChecked();
    input.registrationFirst = DateBound(DateTimePickerVideoRegistrationFirst);
    input.registrationSecond = DateBound(DateTimePickerVideoRegistrationSecond);
    input.lent = CheckBoxVideoLend->isChecked();
    input.overdue = CheckBoxVideoLater->isChecked();
    input.runDate = RunDate();
    {
        // This scope closes right after the WHERE is replaced, before the totals are counted.
        OneRowChange once(*ADOQueryVideo);
        SetQueryWhere(*ADOQueryVideo, VideoFilterWhere(input, CatalogueDialect()));
    }
    // The totals are counted over the new condition, so they always match the filtered list.
    SetStatusBarVideo();
}

void TVideoPage::SetStatusBarVideo()
{
    const VideoTotals totals = CountVideos(*ADOQueryVideo);
    StatusBarVideoPanel0->setText(QStringLiteral(" Videa: %1").arg(totals.count));
    StatusBarVideoPanel1->setText(FormatMoney(QStringLiteral(" Celkem: %m"), totals.sum));
}

QString TVideoPage::StatusText() const
{
    return StatusBarVideoPanel0->text();
}

QString TVideoPage::SumText() const
{
    return StatusBarVideoPanel1->text();
}

// The free filter window works on the same list query that VideoFilter sets the WHERE of.
void TVideoPage::ButtonVideoFilterClick()
{
    RunFilterWindow(ADOQueryVideo);
}

void TVideoPage::ButtonVideoResetClick()
{
    // The overdue box keeps its state.
    for (QCheckBox *box : {CheckBoxVideoVideo, CheckBoxVideoTitle, CheckBoxVideoDirection, CheckBoxVideoMedium,
                           CheckBoxVideoRegistration, CheckBoxVideoLend})
        box->setChecked(false);
    // With the boxes cleared, the bound controls are disabled and the WHERE keeps only the overdue
    // condition, if that box is ticked.
    VideoFilter();
}

void TVideoPage::ComboBoxVideoDirectionEnter()
{
    // The list is refilled every time the box is entered, so genres added meanwhile can be picked.
    RefillPickList(ComboBoxVideoDirection, FillDirectionList);
}

void TVideoPage::ComboBoxVideoMediumEnter()
{
    RefillPickList(ComboBoxVideoMedium, FillMediumList);
}

void TVideoPage::DataSourceVideoDataChange()
{
    const qint64 video = CurrentVideo();
    const QString title = CurrentTitle();
    // A box the clerk is typing in keeps his text; only the other box follows the located row.
    if (!ClerkTypesIn(Int64EditVideoVideo))
        Int64EditVideoVideo->SetValue(video);
    if (!ClerkTypesIn(ComboBoxVideoTitle))
        ComboBoxVideoTitle->setEditText(title);
    // Each newly current video starts its lend lines at the first one.
    ADOQueryVideoCustomer->first();
    emit CurrentVideoChanged(video, title);
}

void TVideoPage::followCurrent(QObject *context, std::function<void(qint64, const QString &)> shown)
{
    // Qt drops the connection when the context object is destroyed, so a follower needs no
    // disconnect.
    connect(this, &TVideoPage::CurrentVideoChanged, context, std::move(shown));
}

bool TVideoPage::FindVideoByNumber(const QString &text)
{
    // Exact match on the number; on a miss the list stays where it was.
    if (!LocateExact(*ADOQueryVideo, QStringLiteral("VIDEO"), text))
        return false;
    DataSourceVideoDataChange();
    return true;
}

bool TVideoPage::FindVideoByTitle(const QString &text)
{
    // Partial match on the title, so the start of a title is enough to move the list.
    if (!LocatePartial(*ADOQueryVideo, QStringLiteral("TITUL"), text))
        return false;
    DataSourceVideoDataChange();
    return true;
}

// On a miss the title box is cleared, so the two boxes never show a number and a title of
// different videos.
void TVideoPage::Int64EditVideoVideoChange()
{
    if (!FindVideoByNumber(Int64EditVideoVideo->text()))
        ComboBoxVideoTitle->ClearBox();
}

void TVideoPage::ComboBoxVideoTitleChange()
{
    // On a miss the number box is emptied, for the same reason.
    if (!FindVideoByTitle(ComboBoxVideoTitle->currentText()))
        Int64EditVideoVideo->setText(QString());
}

// Empty when the row has no video or the lent-lines window is absent; otherwise what VideoOverdue
// reports for the row's video, which ColorLentRows uses to colour the row.
std::optional<bool> TVideoPage::VideoState(int row) const
{
    const QVariant video = ADOQueryVideo->valueAt(row, 0);
    const TLentLines *lent = WindowLentLines();
    if (video.isNull() || !lent)
        return std::nullopt;
    return lent->VideoOverdue(video.toLongLong());
}

void TVideoPage::UseVideoColours(TRxDBGridEx *grid)
{
    ColorLentRows(grid, [this](int row) { return VideoState(row); });
}

// ---------------------------------------------------------------------------------------
// The actions

void TVideoPage::ActionVideoFindExecute(QObject *sender)
{
    TFormVideoFind form(FormValmedo);
    // A sender that is not a title box, including none, starts the dialog in its number field.
    form.StartIn(isTitleBox(sender));
    form.OpenOn(CurrentVideo());
    ExecModal(&form);
    SelectAllInMainWindow();
}

void TVideoPage::ActionVideoNewExecute()
{
    TFormVideoNew form(FormValmedo);
    // The default medium and genre are preselected, and the lowest unused number is proposed.
    form.FillPickLists(GetDefaultMedium(), GetDefaultDirection());
    form.Int64EditVideo->ProposeNumber(LowestFreeVideo());
    if (ExecModal(&form) == QDialog::Accepted) {
        const VideoRecord video = form.Record();
        // The insert runs inside RunLoggedChange, which returns whether it went through; the
        // warning uses that result.
        const bool done = RunLoggedChange(QStringLiteral("Nové video"), video.number, [&] { InsertVideo(video); });
        ShowWarning(done, TransactionFailedText, QStringLiteral("Přidání nového videa neproběhlo..."));
        // The list is requeried and positioned on the new number whether or not the insert
        // succeeded.
        RequeryAfterChange(video.number, OtherLists);
    }
    SelectAllInMainWindow();
}

void TVideoPage::ActionVideoEditExecute(QObject *sender)
{
    // Only a double click on a grid is checked for position; Enter and the button pass no grid and
    // go on.
    if (auto *grid = qobject_cast<TRxDBGridEx *>(sender); grid && !GridMouseInData(grid))
        return;
    if (!DataSetHasRecords(*ADOQueryVideo)) {
        ShowInformation(NoVideoText, CheckFilterText, true, MainWindowFocus());
        SelectAllInMainWindow();
        return;
    }
    // FindBoxMissed compares the find boxes with the current number and title; when it reports a
    // miss, no dialog opens.
    if (FindBoxMissed(Int64EditVideoVideo, CurrentVideo(), ComboBoxVideoTitle, CurrentTitle(),
                      {QStringLiteral("Hledaný kód videa nenalezen..."), QStringLiteral("Hledaný titul videa nenalezen..."),
                       QStringLiteral("Hledaný titul: [%1]")}))
        return;
    const qint64 video = CurrentVideo();
    TFormVideoEdit form(FormValmedo);
    // The read record takes the number, title and price from the list row; the genre and medium
    // ids are not set here.
    VideoRecord read;
    read.number = video;
    read.title = CurrentTitle();
    read.price = Money::fromVariant(ADOQueryVideo->value(QStringLiteral("CENA")));
    form.Open(read, ADOQueryVideo->value(QStringLiteral("NOSIC")).toString(),
              ADOQueryVideo->value(QStringLiteral("ZAMERENI")).toString());
    // The first callback writes the change against the read record, together with the history
    // tick. The second runs when another desk changed the video: it rereads the video, shows it in
    // the dialog and returns false when the video no longer exists.
    EditCurrentRow(form, video, OtherLists,
                   {QStringLiteral("Editace videa"), QStringLiteral("Editace videa neproběhla..."),
                    QStringLiteral("Video změnilo jiné pracoviště..."),
                    QStringLiteral("Editace videa neproběhla, zkontrolujte údaje a uložte znovu..."),
                    [&] { UpdateVideo(form.ReadRecord(), form.Record(), form.CheckBoxHistory->isChecked()); },
                    [&] {
                        // After ShowStored, ReadRecord is the video as stored now, so a repeated
                        // save compares against current data.
                        const std::optional<StoredVideo> now = ReadVideo(video);
                        if (now)
                            form.ShowStored(*now);
                        return now.has_value();
                    }});
    SelectAllInMainWindow();
}

void TVideoPage::ActionVideoDeleteExecute()
{
    // The guard runs on every return below, so each exit path ends the same way.
    const auto finish = qScopeGuard([] { SelectAllInMainWindow(); });
    if (!DataSetHasRecords(*ADOQueryVideo)) {
        ShowInformation(NoVideoText, CheckFilterText, true, MainWindowFocus());
        return;
    }
    const qint64 video = CurrentVideo();
    const QString caption = VideoCaption(video, CurrentTitle());
    // A lent video is refused before the right is checked, so the clerk hears the reason that
    // applies to anyone.
    if (VideoIsLent(video)) {
        ShowInformation(QStringLiteral("Toto video nelze odebrat..."), QStringLiteral("%1 je půjčené...").arg(caption),
                        true, MainWindowFocus());
        return;
    }
    if (!GetUserRight(UserName(), QStringLiteral("VIDEO_ODEBRAT"))) {
        ShowInformation(QStringLiteral("Video nelze odebrat..."),
                        QStringLiteral("Přihlášený uživatel nemá oprávnění pro tuto operaci..."));
        return;
    }
    if (!ShowQuestion(QStringLiteral("Opravdu chcete vyřadit video ?"), caption, false))
        return;
    // The neighbouring key is read before removal, while the current row still exists, so the list
    // can be repositioned afterwards.
    const QVariant prior = GetPriorKey(*ADOQueryVideo);
    const bool done = RunLoggedChange(QStringLiteral("Vyřazení videa"), video, [&] { RemoveVideo(video); });
    ShowWarning(done, TransactionFailedText, QStringLiteral("Vyřazení videa neproběhla..."));
    RequeryAfterChange(prior, OtherLists);
}

void TVideoPage::ActionVideoExportImportExecute()
{
    RunImportExportWindow();
    // The totals are recounted after the window closes, because it may change the videos.
    SetStatusBarVideo();
    SelectAllInMainWindow();
}

void TVideoPage::ActionVideoPrintExecute()
{
    // NoVideoText is what printing shows when the list is empty.
    RunPagePrint(ValmedoAction::VideoPrint, *ADOQueryVideo, NoVideoText);
}
