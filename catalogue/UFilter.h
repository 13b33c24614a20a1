#pragma once
#include "core/FileDialog.h"

#include <QDialog>
#include <functional>

class BrowseQuery;
class QPlainTextEdit;
class QPushButton;

// " Filtr": the WHERE part of a page's list as SQL text to edit and apply, and filter
// files to keep such texts. The page hands in its list query and the refresh of the
// counts its apply runs (the three status bars of the customer, video and journal
// pages):
//
//     TFormFilter filter(*ADOQueryCustomer, [] { RefreshListCounts(); });
//     ExecModal(&filter);
//
// The text runs as one condition the program has checked, between the parts of the
// list's statement that the list keeps, behind the engine's wall; a text the check or the
// engine refuses, or one stopped by Esc or the time limit, leaves the list with no filter.
class TFormFilter : public QDialog {
    Q_OBJECT
public:
    TFormFilter(BrowseQuery &filterQuery, std::function<void()> refreshCounts,
                QWidget *parent = nullptr);

    // Puts the query's condition (its WHERE part) into the memo.
    void FormShow();
    void ButtonApplyClick();
    void ButtonClearClick();
    void ButtonOpenClick();
    void ButtonSaveClick();

    QPlainTextEdit *SQLMemo = nullptr;
    QPushButton *ButtonApply = nullptr;
    QPushButton *ButtonClear = nullptr;
    QPushButton *ButtonOpen = nullptr;
    QPushButton *ButtonSave = nullptr;
    QPushButton *ButtonClose = nullptr;
    TFileDialog *OpenDialog = nullptr;
    TFileDialog *SaveDialog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createMemo();
    void createButtons();
    void createFileDialogs();

    BrowseQuery &m_query;
    std::function<void()> m_refreshCounts;
};
