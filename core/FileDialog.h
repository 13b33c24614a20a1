#pragma once
#include <QFileDialog>
#include <functional>

// The file dialogs a clerk reaches (the free filter's, the spreadsheet exchange's, the
// preview's, the print to a PDF file and the restore's): Qt's own widget dialog, which only
// chooses a file. It changes nothing on the disk: renaming, deleting and new folders are
// off (its menu's entries disabled, Del and F2 doing nothing). A chosen path that is not a
// file (a FIFO, a device; a folder named is entered, as the dialog does), in a save dialog
// one of the program's own files, or one the caller refuses, is refused before the dialog
// would ask whether to replace it:
//
//     TFileDialog dialog(this, "SaveDialogPdf", "Tisk do souboru PDF", QFileDialog::AcceptSave);
//     const QString file = ChooseFile(dialog, ProgramDir(), "Sestava.pdf", "Tisk se nezdařil...");
class TFileDialog : public QFileDialog {
    Q_OBJECT
public:
    TFileDialog(QWidget *parent, const QString &objectName, const QString &title, AcceptMode mode);

    // A further reason to refuse a chosen file, as the warning's second line; empty when
    // it may be chosen.
    void setRefusal(std::function<QString(const QString &path)> refusal);
    // Why the file at `path` is refused; empty when it may be chosen.
    QString refusal(const QString &path) const;

protected:
    void accept() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend QString ChooseFile(TFileDialog &, const QString &, const QString &, const QString &);
    std::function<QString(const QString &)> m_refusal;
    QString m_chosen;
};

// Runs `dialog` started in `folder` (empty: where it stands), a save dialog proposing
// `proposed`. The chosen file,
// or empty when the clerk cancelled or the file was refused: then the warning `failed`
// with the reason on its second line.
QString ChooseFile(TFileDialog &dialog, const QString &folder, const QString &proposed, const QString &failed);
