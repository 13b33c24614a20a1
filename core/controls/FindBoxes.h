#pragma once
#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TInt64Edit;

// The find boxes of the list pages: a number box that finds a row by its number and a name
// or title box that completes what the clerk types. They search only while the clerk types
// in them: text written into a box by code (the current row shown in it) never searches.

// Whether the clerk is typing in `box`: it (or the edit inside it) is the focused control of
// its window while that window is the active one. Code that shows the current row in the
// find boxes skips such a box, so what is being typed is not overwritten.
bool ClerkTypesIn(const QWidget *box);

// One proposal of a box's completion: the text shown, what it stands for, and the name in
// it that a text typed must begin with to be completed to it.
struct FindProposal {
    QString text;
    QVariant data;
    QString name;
};

class FindProposalList;

// The name or title box of a find panel: an editable combo box whose list holds the
// proposals for the text typed, in Czech order, 16 of them shown when dropped down.
//  - Every change the clerk makes while the box has the focus (typing, choosing from the
//    list) runs OnChange. With OnPropose set, a text that is not one of the proposals
//    (ignoring case) is completed first: the text becomes the first proposal for it and the
//    rest of it after the caret is selected (48 characters), so the next key replaces the
//    completed part; no proposal empties the box.
//  - The proposals for a text are asked of OnPropose once, all of them; while the clerk goes
//    on typing a text that begins with that one they are narrowed in memory, the names
//    compared with letter case folded by FoldCase as the server folds it. OnPropose is asked
//    again for a text that does not, after the box was emptied and once the clerk comes back
//    into the box, so a name another desk adds is proposed from then on.
//  - Backspace and Delete empty the box, text and proposals, before they act, so nothing is
//    left to delete and no search runs.
//  - At most MaxTyped characters can be typed; a completed text may be longer.
//  - Keys that an action of the window holds (Enter) reach the action.
class TFindComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TFindComboBox(QWidget *parent = nullptr);

    void SetMaxTyped(int length);
    int MaxTyped() const { return m_maxTyped; }

    // Every proposal whose name begins with the text typed (letter case folded), in the
    // order the server sorts the names.
    std::function<QList<FindProposal>(const QString &typed)> OnPropose;
    std::function<QString(const QString &text)> FoldCase;
    std::function<void()> OnChange;

    // Empties the text and the proposals.
    void ClearBox();
    // Whether `text` is one of the proposals, ignoring case.
    bool IsProposal(const QString &text) const;
    // The data of the proposal that the text is; null when it is none.
    QVariant ProposalData() const;

signals:
    void Entered();
    void Exited();
    void DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Edited();
    void Complete();
    int ProposalIndex(const QString &text) const;
    QString Folded(const QString &text) const;

    FindProposalList *m_proposals; // a child of the box
    int m_maxTyped = 32;
    bool m_completing = false;
};

// Makes `box` the number box of a find panel: entering it asks for the English keyboard and
// leaving it for the Czech one (what the barcode reader needs), every change the clerk makes
// while it has the focus runs `onChange`, a double click runs `onDoubleClick`. Errors of the
// handlers are reported as the program's error report does.
void MakeNumberFindBox(TInt64Edit *box, std::function<void()> onChange,
                       std::function<void()> onDoubleClick);
