#include "core/FileDialog.h"

#include "core/Messages.h"
#include "core/Modal.h"
#include "core/ProgramFiles.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QFileInfo>
#include <QTreeView>

TFileDialog::TFileDialog(QWidget *parent, const QString &objectName, const QString &title, AcceptMode mode)
    : QFileDialog(parent, title)
{
    setObjectName(objectName);
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly);
    setAcceptMode(mode);
    setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The file the dialog accepts, as it accepts it: what its lists and its name box show
    // may change after it closed.
    connect(this, &QFileDialog::fileSelected, this, [this](const QString &file) { m_chosen = file; });
    // The list's "Typ" column is as wide as its widest kind: Qt gives it room for a short
    // one, and "prostý textový dokument" or "sešit Excel 2007" would show cut short. The
    // names take the room left, so that the date stays in sight.
    if (auto *list = findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *columns = list->header();
        columns->setStretchLastSection(false);
        columns->setSectionResizeMode(0, QHeaderView::Stretch);
        columns->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        resize(qMax(width(), 760), height());
    }
}

void TFileDialog::setRefusal(std::function<QString(const QString &)> refusal)
{
    m_refusal = std::move(refusal);
}

QString TFileDialog::refusal(const QString &path) const
{
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        return QStringLiteral("%1 není soubor").arg(file.fileName());
    if (const QString own = m_refusal ? m_refusal(path) : QString(); !own.isEmpty())
        return own;
    if (acceptMode() == QFileDialog::AcceptSave && IsProgramFile(path))
        return QStringLiteral("%1 je soubor programu Valmedo").arg(file.fileName());
    return {};
}

namespace {

QLineEdit *NameBox(const QFileDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

} // namespace

void TFileDialog::showEvent(QShowEvent *event)
{
    if (QLineEdit *name = NameBox(*this); name && name->completer())
        name->completer()->setWidget(name);
    QFileDialog::showEvent(event);
}

void TFileDialog::hideEvent(QHideEvent *event)
{
    // The name box's proposals close with the dialog. Enter while they are open closes the
    // dialog but leaves them open, a window that grabs the keys and clicks and would eat the
    // clerk's next one in the window behind. Taken from the name box (which closes them),
    // the completer opens none for a folder read after the dialog closed either; the dialog
    // gives it back when it shows again.
    if (QLineEdit *name = NameBox(*this); name && name->completer())
        name->completer()->setWidget(nullptr);
    QFileDialog::hideEvent(event);
}

void TFileDialog::accept()
{
    // A file the program refuses closes the dialog unasked; its caller says why.
    const QStringList files = selectedFiles();
    if (files.size() == 1 && !QFileInfo(files.constFirst()).isDir() && !refusal(files.constFirst()).isEmpty()) {
        m_chosen = files.constFirst();
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

QString ChooseFile(TFileDialog &dialog, const QString &folder, const QString &proposed, const QString &failed)
{
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // No file stays chosen in the dialog's lists from its last use: the dialog would take
    // that one rather than the name the clerk types now.
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>())
        if (view->selectionModel())
            view->selectionModel()->clear();
    if (dialog.acceptMode() == QFileDialog::AcceptSave && !proposed.isEmpty())
        dialog.selectFile(proposed);
    dialog.m_chosen.clear();
    if (ExecModal(&dialog) != QDialog::Accepted || dialog.m_chosen.isEmpty())
        return {};
    const QString path = dialog.m_chosen;
    const QString why = dialog.refusal(path);
    if (!why.isEmpty()) {
        ShowWarning(false, failed, why);
        return {};
    }
    return path;
}
