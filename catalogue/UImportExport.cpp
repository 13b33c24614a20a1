/*
 * Builds the import/export dialog and runs the chosen exchange. The constructor lays out three
 * choices and two buttons. Each program-made showing grants or withholds the import choices by the
 * ADMIN right. "Spustit" asks for a file and gives runExport or runImport to a
 * TFormImportExportProgress window as its work. Both runs report rows through the window's Step,
 * and the workbook read also through Reading, then end with one message box;
 * CreateFormImportExport picks the table and list from the main window's current page.
 */
#include "catalogue/UImportExport.h"

#include "core/DeskLists.h"
#include "core/UValmedo.h"

#include "catalogue/ExchangeRules.h"
#include "catalogue/ExchangeStore.h"
#include "catalogue/UImportExportProgress.h"
#include "catalogue/Worksheet.h"
#include "core/DialogButton.h"
#include "core/FileDialog.h"
#include "core/database/Errors.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/RunGlobals.h"
#include "core/RunReported.h"
#include "core/controls/RadioGroup.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Database.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The detail line of the export warnings when a worksheet or database error is caught; the error's
// own text is not shown.
const QString NoSpecification = QStringLiteral("Specifikace není k dispozici");

QRadioButton *addChoice(QGroupBox *group, const QString &name, const QString &caption)
{
    auto *radio = new QRadioButton(caption, group);
    radio->setObjectName(name);
    group->layout()->addWidget(radio);
    return radio;
}

TFileDialog *workbookDialog(QWidget *parent, const QString &name, const QString &title,
                            QFileDialog::AcceptMode mode, const QString &filter)
{
    auto *dialog = new TFileDialog(parent, name, title, mode);
    dialog->setNameFilter(filter);
    return dialog;
}

// What failed, on the lines under the main text; the last line says that nothing changed.
void showImportFailure(const QString &why)
{
    ShowWarning(false, QStringLiteral("Import dat neproběhl v pořádku..."),
                why + QStringLiteral("\nŽádná data nebyla naimportována..."));
}

void showImportFailure(const ExchangeResult &result)
{
    // Example: failedRow 7, why "X" and detail "Y" give "Řádek 7: X\nY". A row of 0 or less drops
    // the prefix, and an empty detail drops its line.
    const QString row = result.failedRow > 0 ? QStringLiteral("Řádek %1: ").arg(result.failedRow) : QString();
    showImportFailure(row + result.why + (result.detail.isEmpty() ? QString() : QLatin1Char('\n') + result.detail));
}

void showImportAborted()
{
    ShowInformation(QStringLiteral("Import dat byl přerušen uživatelem..."),
                    QStringLiteral("Žádná data nebyla naimportována..."));
}

} // namespace

TFormImportExport::TFormImportExport(ExchangeTable table, BrowseQuery &list, QWidget *parent)
    : QDialog(parent), m_table(table), m_list(list)
{
    setObjectName(QStringLiteral("FormImportExport"));
    setWindowTitle(QStringLiteral(" Import / Export"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFixedSize(40, 40);
    top->addWidget(Image, 0, Qt::AlignTop);
    createChoices();
    top->addWidget(GroupBoxImportExport, 1);
    layout->addLayout(top);
    createButtons();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonStart);
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);
    createFileDialogs();
    setFixedSize(sizeHint());
}

void TFormImportExport::createChoices()
{
    GroupBoxImportExport = new QGroupBox(QStringLiteral("Import a Export dat"), this);
    GroupBoxImportExport->setObjectName(QStringLiteral("GroupBoxImportExport"));
    // The group box owns this layout; addChoice relies on group->layout() existing before the
    // first choice is added.
    new QVBoxLayout(GroupBoxImportExport);
    RadioButtonImportAdd = addChoice(GroupBoxImportExport, QStringLiteral("RadioButtonImportAdd"),
                                     QStringLiteral("Importovat data z Excelu, původní data budou zachována"));
    RadioButtonImportDelete = addChoice(GroupBoxImportExport, QStringLiteral("RadioButtonImportDelete"),
                                        QStringLiteral("Importovat data z Excelu, původní data budou vymazána"));
    RadioButtonExport = addChoice(GroupBoxImportExport, QStringLiteral("RadioButtonExport"),
                                  QStringLiteral("Exportovat data do Excelu"));
    // Export is the starting choice and the one every user keeps, since FormActivate disables both
    // imports without ADMIN.
    RadioButtonExport->setChecked(true);
    UseRadioGroupKeys({RadioButtonImportAdd, RadioButtonImportDelete, RadioButtonExport});
}

void TFormImportExport::createButtons()
{
    ButtonStart = new TDialogButton(QStringLiteral("Spustit"), this);
    ButtonStart->setObjectName(QStringLiteral("ButtonStart"));
    ButtonClose = new TDialogButton(QStringLiteral("Zavřít"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // "Zavřít", not "Spustit", is the default button, so Enter closes the dialog rather than
    // starting a run.
    ButtonClose->setDefault(true);
    connect(ButtonStart, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonStartClick(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject); // Esc too
}

void TFormImportExport::createFileDialogs()
{
    SaveDialog = workbookDialog(this, QStringLiteral("SaveDialog"), QStringLiteral("Export dat"),
                                QFileDialog::AcceptSave, QStringLiteral("Sešit Excel (*.xlsx)"));
    // A name typed without an extension gets .xlsx, the only format the export writes.
    SaveDialog->setDefaultSuffix(QStringLiteral("xlsx"));
    // Unlike the export, the import also offers .ods; a file ReadWorksheet cannot take ends in
    // runImport's "Soubor nelze otevřít" message.
    OpenDialog = workbookDialog(this, QStringLiteral("OpenDialog"), QStringLiteral("Import dat"),
                                QFileDialog::AcceptOpen, QStringLiteral("Sešit (*.xlsx *.ods)"));
}

void TFormImportExport::showEvent(QShowEvent *event)
{
    // Only shows the program asks for refresh the icon and the rights, not those the window system
    // sends.
    if (!event->spontaneous())
        RunReported([this] { FormActivate(); });
    QDialog::showEvent(event);
}

void TFormImportExport::FormActivate()
{
    Image->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    const bool admin = GetUserRight(UserName(), QStringLiteral("ADMIN"));
    RadioButtonImportAdd->setEnabled(admin);
    RadioButtonImportDelete->setEnabled(admin);
    // Without the right the choice falls back to Export, so a disabled import never stays checked.
    if (!admin)
        RadioButtonExport->setChecked(true);
}

void TFormImportExport::ButtonStartClick()
{
    const bool exporting = RadioButtonExport->isChecked();
    // A second guard on the right: the import choices are enabled only after FormActivate found
    // ADMIN.
    if (!exporting && !RadioButtonImportAdd->isEnabled())
        return; // no right to import
    // Export proposes a file named after the table in the program's folder; import opens that
    // folder with no name proposed.
    const QString path = exporting
        ? ChooseFile(*SaveDialog, ProgramDir(),
                     m_table == ExchangeTable::Customers ? QStringLiteral("Zákazníci.xlsx") : QStringLiteral("Video.xlsx"),
                     QStringLiteral("Export dat neproběhl v pořádku..."))
        : ChooseFile(*OpenDialog, ProgramDir(), {}, QStringLiteral("Import dat neproběhl v pořádku..."));
    // An empty path means no file was chosen; nothing runs and the dialog stays as it was.
    if (path.isEmpty())
        return;
    // The work captures the direction and the path by value. The progress window calls it once it
    // is shown and closes itself when the work ends, after which the dialog is ready for another
    // run.
    TFormImportExportProgress progress([this, exporting, path](TFormImportExportProgress &p) {
        if (exporting)
            runExport(p, path);
        else
            runImport(p, path);
    }, this);
    ExecModal(&progress);
}

void TFormImportExport::runExport(TFormImportExportProgress &progress, const QString &path)
{
    progress.Begin(QStringLiteral(" Inicializace"));
    ExchangeResult result;
    try {
        XlsxWorksheet sheet(path);
        // The bar's maximum is the list's row count, so Step moves it row by row and forces an
        // update at the last row. An empty list gives maximum 0, which is a busy bar with no
        // value.
        progress.ProgressBar->setRange(0, m_list.recordCount());
        result = ExportList(m_list, sheet, [&progress](int row) {
            return progress.Step(row, QStringLiteral(" Exportuji záznam číslo: %1"));
        });
        // Saved whether ExportList finished or was stopped, so a stopped export leaves the rows
        // written so far in the file.
        sheet.save();
    } catch (const EWorksheetError &) {
        ShowWarning(false, QStringLiteral("Export dat neproběhl v pořádku..."), NoSpecification);
        return;
    } catch (const EDatabaseError &) {
        ShowWarning(false, QStringLiteral("Export dat neproběhl v pořádku..."), NoSpecification);
        return;
    }
    if (result.outcome == ExchangeResult::Done)
        ShowInformation(QStringLiteral("Export dat byl dokončen v pořádku..."),
                        QStringLiteral("Data byla vyexportována do souboru..."));
    else
        ShowInformation(QStringLiteral("Export dat byl přerušen uživatelem..."),
                        QStringLiteral("Data byla vyexportována pouze částečně..."));
}

void TFormImportExport::runImport(TFormImportExportProgress &progress, const QString &path)
{
    // The workbook is read as part of the work: the window shows and answers "Přerušit"
    // from the first byte on.
    progress.Begin(QStringLiteral(" Načítám sešit..."));
    std::unique_ptr<MemoryWorksheet> sheet;
    try {
        // Each read step goes through Reading, and its false answer after "Přerušit" shows up here
        // as an EWorksheetError of kind Stopped.
        sheet = ReadWorksheet(path, [&progress](qint64 done, qint64 total) { return progress.Reading(done, total); });
    } catch (const EWorksheetError &e) {
        // A stop gives the abort notice, a damaged workbook the failure warning with its message,
        // and any other kind the note on accepted formats. Nothing has been imported at this
        // point.
        if (e.kind() == EWorksheetError::Stopped)
            showImportAborted();
        else if (e.kind() == EWorksheetError::Damaged)
            showImportFailure(e.message());
        else
            ShowInformation(QStringLiteral("Soubor nelze otevřít..."),
                            QStringLiteral("Soubor musí být sešit .xlsx nebo .ods..."));
        return;
    }
    // Reading had set the bar to 0..100; with maximum 0 again, Step only updates the caption and
    // never the value.
    progress.ProgressBar->setRange(0, 0); // the import does not move the bar
    // A workbook with nothing in its first cell imports no row, and "vymazána" would then
    // only empty the table: refused before anything is changed.
    if (IsEmptyCell(sheet->cell(1, 1))) {
        ShowInformation(QStringLiteral("Sešit neobsahuje žádná data..."),
                        QStringLiteral("První buňka prvního listu je prázdná, nic nebylo změněno..."));
        return;
    }
    const ImportMode mode = RadioButtonImportDelete->isChecked() ? ImportMode::Replace : ImportMode::Add;
    const ExchangeResult result = ImportSheet(*sheet, m_table, mode, [&progress](int row) {
        return progress.Step(row, QStringLiteral(" Importuji záznam číslo: %1"));
    });
    switch (result.outcome) {
    case ExchangeResult::Done:
        // Only Done requeries the list, with no row to locate; Aborted and Failed leave the list
        // as it was.
        RequeryLocate(m_list, QVariant()); // the imported rows appear in the list
        ShowInformation(QStringLiteral("Import dat byl dokončen v pořádku..."),
                        QStringLiteral("Data byla naimportována..."));
        break;
    case ExchangeResult::Aborted:
        showImportAborted();
        break;
    case ExchangeResult::Failed:
        showImportFailure(result);
        break;
    }
}

QString TFormImportExport::listName() const
{
    return m_list.objectName();
}

QDialog *CreateFormImportExport()
{
    if (!FormValmedo)
        return nullptr;
    const TCustomerList *customers = MainCustomers();
    // The current page decides the table: the customer page gives Customers with its list and the
    // video page gives Videos. Another page, or a page whose list object is missing, gives null.
    if (FormValmedo->pageIndex() == TFormValmedo::PageCustomer && customers)
        return new TFormImportExport(ExchangeTable::Customers, *customers->list());
    const TVideoList *videos = MainVideos();
    if (FormValmedo->pageIndex() == TFormValmedo::PageVideo && videos)
        return new TFormImportExport(ExchangeTable::Videos, *videos->list());
    return nullptr;
}
