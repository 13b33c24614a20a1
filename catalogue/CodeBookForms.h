#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <functional>

class BrowseQuery;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRxDBGridEx;

// What the media and the genre windows share: the list of the code book in a group with
// "Přidat..." (the default button), "Editovat...", "Odebrat", the default's name and
// "Výchozí", then "Ok" and "Storno". The main window runs such a window inside one
// transaction: every change is written at once (under the frame's savepoint) and made
// final by Ok. A change that fails is dropped and the list shows what the database holds;
// only a refused removal is told, in a self-closing information window, and an edit that
// another desk got ahead of, in a warning.
class TFormCodeBook : public QDialog {
    Q_OBJECT
public:
    // What tells one code book from the other.
    struct Book {
        QString objectName, caption, groupCaption;
        // What a row is ("Nosič"): the name column's title, and in the default's caption
        // and the refusal of a removal.
        QString noun;
        QString queryName, gridName;
        QString table, keyField, nameField;
        int nameLength = 0;
        QStringList sql;
        // The fields the grid shows, with their widths, in order; the others are hidden.
        QList<QPair<QString, int>> columns;
        std::function<int()> defaultId;
        std::function<QString()> defaultName;
        std::function<void(int id)> remove;
        std::function<void(int id)> setDefault;
    };

    ~TFormCodeBook() override;

    // Opens the list on the row whose identity is `id` (the first row when none has it).
    void OpenOn(int id);
    // Opens the list on the default row.
    void OpenOnDefault() { OpenOn(m_book.defaultId()); }
    // At every change of the current row: the row buttons while the table has rows, and
    // the default's name.
    void DataSourceDataChange();
    virtual void ButtonAddClick() = 0;
    virtual void ButtonEditClick() = 0;
    // Removes the current row without a question; the list goes to the row before it.
    void ButtonDeleteClick();
    // Makes the current row the default.
    void ButtonDefaultClick();

    // The identity of the current row, 0 when there is none.
    int CurrentId() const;

    QGroupBox *GroupBox = nullptr;
    QLabel *LabelDefault = nullptr;
    QLineEdit *EditDefault = nullptr;
    QPushButton *ButtonAdd = nullptr;
    QPushButton *ButtonEdit = nullptr;
    QPushButton *ButtonDelete = nullptr;
    QPushButton *ButtonDefault = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

protected:
    TFormCodeBook(Book book, QWidget *parent);
    // Runs one change of the window; false when it failed (the failure is dropped).
    static bool RunChange(const std::function<void()> &change);
    // A row added through the new-row `dialog`: once it is confirmed, `insert` writes it and
    // gives its identity, and the list stands on it.
    void AddThrough(QDialog &dialog, const std::function<int()> &insert);
    // The current row changed through the edit `dialog`: once it is confirmed, `update`
    // writes it, and the list stands on it again. When another desk changed meanwhile what
    // the clerk changed, nothing is written: he is told so, `showStored` puts the row as the
    // list now shows it into the dialog, and the dialog opens again.
    void EditThrough(QDialog &dialog, const std::function<void(int id)> &update,
                     const std::function<void()> &showStored);
    // Requeries the list and stands on the row `key` (the first row when none has it).
    void RequeryOn(const QVariant &key);

    BrowseQuery *m_query = nullptr;
    TRxDBGridEx *m_grid = nullptr;

private:
    void createList();
    void createButtons(QGridLayout *group);
    void createClosingButtons();
    // Shows the book's columns at their widths and hides the other fields.
    void showColumns();

    Book m_book;
};

// Makes a code-book window of the main window's action, its list on the default row.
template <class Form>
QDialog *CreateCodeBookForm()
{
    auto *form = new Form;
    form->OpenOnDefault();
    return form;
}

// What the new and edit dialogs of a code-book row share: the name (at most the column's
// length) above the fields the dialog adds, "Ok" (the default button, disabled until the
// name allows it) and "Storno" (Esc). An edit dialog starts each showing with Ok disabled
// while it holds no change, so an unchanged row cannot be confirmed.
class TFormCodeBookItem : public QDialog {
    Q_OBJECT
public:
    // Ok while the name holds more than blanks and no other row (than the edited one) has it.
    void EditsChange();
    // At each showing of an edit dialog: Ok disabled, unless it holds a change (opened
    // again after another desk's change), which the name check then judges.
    void FormActivate();
    QString Name() const;

    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

protected:
    // `id`: the row being edited (an edit dialog), 0 in a new dialog; `existsOther` the
    // name check.
    TFormCodeBookItem(const QString &objectName, const QString &caption, const QString &nameEdit,
                      const QString &nameCaption, int nameLength, int id,
                      std::function<bool(int, const QString &)> existsOther, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    // Adds a row below the name: its label (may be null), the field and a unit label after
    // it (may be null). The field comes next in the focus chain, before Ok and Storno.
    void AddRow(QWidget *label, QWidget *field, QWidget *unit = nullptr);
    // The parent of the fields.
    QWidget *FieldsWidget() const;
    // Whether an edit dialog's fields differ from what it read.
    virtual bool Changed() const { return false; }

    QLineEdit *m_name = nullptr;

private:
    QGridLayout *m_fields = nullptr;
    int m_id;
    std::function<bool(int, const QString &)> m_existsOther;
};
