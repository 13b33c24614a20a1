/*
 * Holds the backup settings dialog and the backup routines. The dialog stores a daily-backup
 * switch and folder. It derives from them the enabled state of the folder controls and of Ok, and
 * it runs an immediate backup to a file the clerk picks. BackupDatabase, VerifyBackup and
 * RestoreDatabase each run one server call through runFramed. backupAndVerify chains the first two
 * and writes one log line. DailyBackup needs the dialog to exist with its switch on, and it names
 * its file after the weekday, so seven files rotate.
 */
#include "core/UBackup.h"

#include "core/database/Errors.h"
#include "core/database/Reconnect.h"
#include "core/Grids.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/NamedWidget.h"
#include "core/RunGlobals.h"
#include "core/database/SqlServer.h"
#include "core/UFolderDialog.h"
#include "core/Utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

// DailyBackup reads the switch through this pointer; while it is null, no daily backup runs.
TFormBackup *FormBackup = nullptr;

namespace {

// One server operation under the hour-glass and the wait window, both gone again in
// every case. Any failure gives false.
bool runFramed(const QString &waitText, const std::function<bool(SqlServer &)> &operation)
{
    // The cursor and the wait window are set up before the try and undone after it. Database and
    // standard exceptions are caught, so those failures also restore both and give false. A null
    // CurrentServer leaves ok false.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowProgress(waitText);
    bool ok = false;
    try {
        if (SqlServer *server = CurrentServer())
            ok = operation(*server);
    } catch (const EDatabaseError &) {
    } catch (const std::exception &) {
    }
    HideProgress();
    QApplication::restoreOverrideCursor();
    return ok;
}

// Backup, then the verification only when the backup succeeded; one log line of `kind`.
bool backupAndVerify(const QString &kind, const QString &fileName)
{
    // The log line records the combined result, so a backup whose verification fails is logged as
    // failed.
    bool ok = BackupDatabase(fileName);
    if (ok)
        ok = VerifyBackup(fileName);
    LogBackup(kind, fileName, ok);
    return ok;
}

} // namespace

TFormBackup::TFormBackup(QWidget *parent)
    : TStoredDialog(QStringLiteral("Backup"),
                    {QStringLiteral("CheckBoxBackupDay.Checked"),
                     QStringLiteral("EditBackupPathDay.Text")},
                    true, parent)
{
    setObjectName(QStringLiteral("FormBackup"));
    setWindowTitle(QStringLiteral(" Zálohování"));
    auto *layout = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    GroupBoxDay = new QGroupBox(QStringLiteral("Záloha [Day]"), this);
    GroupBoxDay->setObjectName(QStringLiteral("GroupBoxDay"));
    auto *dayLayout = new QVBoxLayout(GroupBoxDay);
    CheckBoxBackupDay = new QCheckBox(QStringLiteral("Zálohovat každý den do adresáře"), GroupBoxDay);
    CheckBoxBackupDay->setObjectName(QStringLiteral("CheckBoxBackupDay"));
    dayLayout->addWidget(CheckBoxBackupDay);
    auto *pathRow = new QHBoxLayout;
    EditBackupPathDay = new QLineEdit(GroupBoxDay);
    EditBackupPathDay->setObjectName(QStringLiteral("EditBackupPathDay"));
    EditBackupPathDay->setMinimumWidth(280);
    pathRow->addWidget(EditBackupPathDay, 1);
    ButtonDay = Named<QPushButton>(GroupBoxDay, "ButtonDay", QStringLiteral("Vyhledat..."));
    pathRow->addWidget(ButtonDay);
    dayLayout->addLayout(pathRow);
    layout->addWidget(GroupBoxDay);

    ButtonNow = Named<QPushButton>(this, "ButtonNow", QStringLiteral("Provést zálohu nyní..."));
    auto *nowRow = new QHBoxLayout;
    nowRow->addWidget(ButtonNow);
    nowRow->addStretch(1);
    layout->addLayout(nowRow);

    // The cancel handler restores the stored values before the button closes the dialog.
    AddButtons(layout, false, [this] { ButtonCancelClick(); });

    FolderDialog = new TFolderDialog(this);
    FolderDialog->setObjectName(QStringLiteral("FolderDialog"));
    FolderDialog->Flags = TBrowseInfoFlag::ShowPath | TBrowseInfoFlag::NewDialogStyle | TBrowseInfoFlag::ShowShared;
    FolderDialog->ParentWidget = this;

    SaveDialog = new QFileDialog(this, QStringLiteral("Záloha databáze"));
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    // A typed name without a suffix gets ".bak" through the default suffix.
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setNameFilter(QStringLiteral("Zaloha dabáze (*.bak)"));
    SaveDialog->setDefaultSuffix(QStringLiteral("bak"));
    SaveDialog->setSizeGripEnabled(true);

    connect(CheckBoxBackupDay, &QCheckBox::toggled, this, [this] { CheckBoxBackupDayClick(); });
    connect(EditBackupPathDay, &QLineEdit::textChanged, this, [this] { EditBackupPathChange(); });
    connect(ButtonDay, &QPushButton::clicked, this, [this] { ButtonDayClick(); });
    connect(ButtonNow, &QPushButton::clicked, this, [this] { ButtonNowClick(); });
    // The signal is application-wide; FocusChanged acts only when the focus crosses the group's
    // border.
    connect(qApp, &QApplication::focusChanged, this, &TFormBackup::FocusChanged);
    // toggled fires only on a change, so the enabled states are set once here to match the switch
    // as it stands at construction.
    CheckBoxBackupDayClick();
}

// Restoring a switch to its current value emits no toggled, so the enabled states are derived
// again after the restore.
void TFormBackup::RestoreStoredValues()
{
    FormStorage.Restore();
    CheckBoxBackupDayClick();
}

// Derived again at each showing, so a folder deleted since the last showing disables Ok.
void TFormBackup::FormShow()
{
    CheckBoxBackupDayClick();
}

void TFormBackup::CheckBoxBackupDayClick()
{
    const bool on = CheckBoxBackupDay->isChecked();
    EditBackupPathDay->setEnabled(on);
    ButtonDay->setEnabled(on);
    // Ok depends on whether the edit is enabled, so it is checked again after that changes.
    EditBackupPathChange();
}

// With the switch off, the edit is disabled and Ok is enabled whatever the text says. With the
// switch on and a text naming no existing folder, Ok is disabled.
void TFormBackup::EditBackupPathChange()
{
    // The daily backup cannot be confirmed into a folder that does not exist.
    ButtonOk->setEnabled(!EditBackupPathDay->isEnabled() || QFileInfo(EditBackupPathDay->text()).isDir());
}

void TFormBackup::ButtonDayClick()
{
    // The folder dialog opens at the current text. An accepted choice replaces the text, and
    // textChanged then checks Ok again.
    FolderDialog->Folder = EditBackupPathDay->text();
    if (FolderDialog->Execute())
        EditBackupPathDay->setText(FolderDialog->Folder);
}

void TFormBackup::GroupBoxEnterExit()
{
    // Inside the group Enter opens the folder dialog.
    const QWidget *focus = QApplication::focusWidget();
    const bool inside = focus && GroupBoxDay->isAncestorOf(focus);
    // The toggle runs only when the default button disagrees with where the focus is, so a
    // repeated call with the focus unchanged does nothing.
    if (ButtonDay->isDefault() != inside)
        ToggleDefaultButton(GroupBoxDay);
}

void TFormBackup::FocusChanged(QWidget *old, QWidget *now)
{
    const bool wasInside = old && GroupBoxDay->isAncestorOf(old);
    const bool isInside = now && GroupBoxDay->isAncestorOf(now);
    // A move between two controls inside the group, or between two outside it, leaves the default
    // button alone.
    if (wasInside != isInside)
        GroupBoxEnterExit();
}

void TFormBackup::ButtonNowClick()
{
    // Each immediate backup starts in the program's folder with the suggested name "Backup.bak".
    SaveDialog->setDirectory(ProgramDir());
    SaveDialog->selectFile(QStringLiteral("Backup.bak"));
    // An accepted dialog with no selected file counts as a cancel.
    if (ExecModal(SaveDialog) == QDialog::Accepted && !SaveDialog->selectedFiles().isEmpty())
        BackupNow(SaveDialog->selectedFiles().constFirst());
    // The button closes the dialog with Cancel; the daily-backup edits stay.
    done(QDialog::Rejected);
}

void TFormBackup::ButtonCancelClick()
{
    // Undoes this showing's edits; the button then closes the dialog with Cancel.
    RestoreStoredValues();
}

QString BackupDayName(const QDate &date)
{
    static const char *const Names[] = {"Nedele", "Pondeli", "Utery", "Streda", "Ctvrtek", "Patek", "Sobota"};
    // dayOfWeek gives 1 for Monday through 7 for Sunday, and % 7 turns Sunday into index 0. For
    // example, a Wednesday gives 3 % 7 = 3, the fourth name. An invalid date gives 0, which is
    // also index 0.
    return QLatin1String(Names[date.dayOfWeek() % 7]);
}

bool BackupDatabase(const QString &path)
{
    // backup reports failure only by throwing, so the lambda's true means no exception was raised,
    // and runFramed turns a throw into false. restore works the same way.
    return runFramed(QStringLiteral("Probíhá zálohování databáze..."), [&path](SqlServer &server) {
        server.backup(path);
        return true;
    });
}

bool VerifyBackup(const QString &path)
{
    // Unlike backup and restore, the verification's own result decides the return value.
    return runFramed(QStringLiteral("Probíhá verifikace databáze..."),
                     [&path](SqlServer &server) { return server.verifyBackup(path); });
}

bool RestoreDatabase(const QString &path)
{
    return runFramed(QStringLiteral("Probíhá obnovování databáze..."), [&path](SqlServer &server) {
        server.restore(path);
        return true;
    });
}

bool DailyBackup(const QString &folder)
{
    // Without the dialog, its switch, or an existing folder, false is returned and nothing is
    // logged.
    if (!FormBackup || !FormBackup->CheckBoxBackupDay->isChecked())
        return false;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The clock's date at closing, not the run date.
    const QString file = JoinPath(BackupDayName(Now().date()) + QStringLiteral(".bak"), folder);
    // A database that cannot be backed up now is left alone, and the program ends all the same.
    if (const SqlServer *server = CurrentServer()) {
        // A server that gives a reason for refusing gets one log line naming the file and that
        // reason, and no backup is attempted.
        if (const QString refused = server->backupRefused(); !refused.isEmpty()) {
            if (TLog *log = MainLog())
                log->AddLog(QStringLiteral("Zálohování [Denní] [%1] vynecháno: %2").arg(file, refused));
            return false;
        }
    }
    // A server that does not answer is not waited for at the closing: a connection found lost
    // is opened again once, and when that fails the backup is left for the next closing.
    try {
        // Only EConnectionLost is caught here. Its detail goes into the log line together with the
        // file that was not written.
        EnsureConnection();
    } catch (const EConnectionLost &e) {
        DatabaseAction::lossShown(); // said in the log, not in a window the closing would show
        if (TLog *log = MainLog())
            log->AddLog(QStringLiteral("Zálohování [Denní] [%1] neproběhlo: spojení s databází je přerušeno (%2)")
                            .arg(file, e.detail()));
        return false;
    }
    // The kind word in the log line tells the daily backup from an immediate one.
    return backupAndVerify(QStringLiteral("Denní"), file);
}

bool BackupNow(const QString &fileName)
{
    return backupAndVerify(QStringLiteral("Okamžité"), fileName);
}
