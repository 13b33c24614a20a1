/*
 * Builds the two shared code-book dialogs: TFormCodeBook, a list window that shows a BrowseQuery
 * in a TRxDBGridEx, and TFormCodeBookItem, the base of the new and edit dialogs for one row. Every
 * button of the list window runs its handler through RunReported. Add, edit, remove and default go
 * through RunChange, which turns an EDatabaseError into false. A failed change therefore only
 * skips the requery, or shows a notice. Each current-row change or model reset sets the row
 * buttons and the default's name again. OpenOn must run before the list is used, because it opens
 * the query, hides the unlisted columns and places the current cell.
 */
#include "catalogue/CodeBookForms.h"

#include "catalogue/CatalogueStore.h"
#include "core/DialogButton.h"
#include "core/database/Errors.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/RunReported.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The button gets an object name so it can be looked up by name. It is returned as a QPushButton
// so the form's button fields can hold it.
QPushButton *AddButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new TDialogButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TFormCodeBook::TFormCodeBook(Book book, QWidget *parent) : QDialog(parent), m_book(std::move(book))
{
    setObjectName(m_book.objectName);
    setWindowTitle(m_book.caption);
    m_query = new BrowseQuery(this);
    m_query->setObjectName(m_book.queryName);
    m_query->setSql(m_book.sql);
    // VYCHOZI is the default flag that SetDefault rewrites. Here it is shown as a boolean, and the
    // name column takes the book's noun as its title.
    m_query->setFieldKind(QStringLiteral("VYCHOZI"), FieldKind::Boolean);
    m_query->setDisplayLabel(m_book.nameField, m_book.noun);
    createList();
    createClosingButtons();

    // Both signals are needed, because a requery resets the model and need not change the current
    // row. RunReported keeps an exception from the database lookup in DataSourceDataChange from
    // escaping the signal.
    auto dataChange = [this] { RunReported([this] { DataSourceDataChange(); }); };
    connect(m_query, &DataSet::currentRowChanged, this, dataChange);
    connect(m_query, &QAbstractItemModel::modelReset, this, dataChange);
}

TFormCodeBook::~TFormCodeBook()
{
    m_query->close();
}

void TFormCodeBook::createList()
{
    GroupBox = new QGroupBox(m_book.groupCaption, this);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    auto *group = new QGridLayout(GroupBox);
    m_grid = new TRxDBGridEx(GroupBox);
    m_grid->setObjectName(m_book.gridName);
    m_grid->setModel(m_query);
    // The grid spans rows 0–3 and columns 0–2. Row 3 stretches so the three buttons in rows 0–2
    // stay at the top, and column 1 stretches for the default's name in row 4.
    group->addWidget(m_grid, 0, 0, 4, 3);
    group->setRowStretch(3, 1);
    group->setColumnStretch(1, 1);
    createButtons(group);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox);
}

void TFormCodeBook::createButtons(QGridLayout *group)
{
    ButtonAdd = AddButton(GroupBox, QStringLiteral("ButtonAdd"), QStringLiteral("Přidat..."));
    ButtonAdd->setDefault(true);
    ButtonEdit = AddButton(GroupBox, QStringLiteral("ButtonEdit"), QStringLiteral("Editovat..."));
    ButtonDelete = AddButton(GroupBox, QStringLiteral("ButtonDelete"), QStringLiteral("Odebrat"));
    group->addWidget(ButtonAdd, 0, 3);
    group->addWidget(ButtonEdit, 1, 3);
    group->addWidget(ButtonDelete, 2, 3);

    // The noun is lowercased for the caption, so "Nosič" gives "Výchozí nosič:".
    LabelDefault = new QLabel(QStringLiteral("Výchozí %1:").arg(m_book.noun.toLower()), GroupBox);
    LabelDefault->setObjectName(QStringLiteral("LabelDefault"));
    EditDefault = new QLineEdit(GroupBox);
    EditDefault->setObjectName(QStringLiteral("EditDefault"));
    EditDefault->setMaxLength(m_book.nameLength);
    // The field is read-only in effect: DataSourceDataChange writes the default's name into it and
    // the clerk never edits it.
    EditDefault->setEnabled(false);
    LabelDefault->setBuddy(EditDefault);
    ButtonDefault = AddButton(GroupBox, QStringLiteral("ButtonDefault"), QStringLiteral("Výchozí"));
    group->addWidget(LabelDefault, 4, 0);
    group->addWidget(EditDefault, 4, 1, 1, 2);
    group->addWidget(ButtonDefault, 4, 3);

    // The handler is a pointer to a member, so calling it is a virtual call. The pure
    // ButtonAddClick and ButtonEditClick therefore reach the subclass's versions.
    auto run = [this](QPushButton *button, void (TFormCodeBook::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunReported([&] { (this->*handler)(); }); });
    };
    run(ButtonAdd, &TFormCodeBook::ButtonAddClick);
    run(ButtonEdit, &TFormCodeBook::ButtonEditClick);
    run(ButtonDelete, &TFormCodeBook::ButtonDeleteClick);
    run(ButtonDefault, &TFormCodeBook::ButtonDefaultClick);
}

void TFormCodeBook::createClosingButtons()
{
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    ButtonOk = AddButton(this, QStringLiteral("ButtonOk"), QStringLiteral("Ok"));
    ButtonCancel = AddButton(this, QStringLiteral("ButtonCancel"), QStringLiteral("Storno"));
    closing->addWidget(ButtonOk);
    closing->addWidget(ButtonCancel);
    // layout() is the vertical layout made in createList, so createList must run before this
    // method.
    static_cast<QVBoxLayout *>(layout())->addLayout(closing);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCodeBook::showColumns()
{
    // Every field is hidden first. Only the book's columns are shown again, at their widths and in
    // the book's order.
    for (int field = 0; field < m_query->fieldCount(); ++field)
        m_grid->setColumnHidden(field, true);
    for (const auto &[name, width] : m_book.columns) {
        const int field = m_query->fieldIndex(name);
        m_grid->setColumnHidden(field, false);
        m_grid->setColumnWidth(field, width);
    }
}

void TFormCodeBook::OpenOn(int id)
{
    m_query->open();
    showColumns();
    m_query->locate(m_book.keyField, id);
    // The grid took its current cell before the columns were hidden: move it to a shown one.
    int column = 0;
    // The loop stops at the last field even if it is hidden, so the index stays in range. With
    // fields 0 and 1 hidden and 2 shown, column ends at 2.
    while (column < m_query->fieldCount() - 1 && m_grid->isColumnHidden(column))
        ++column;
    // With no rows, currentRow is negative and no cell is set.
    if (m_query->currentRow() >= 0)
        m_grid->setCurrentIndex(m_query->index(m_query->currentRow(), column));
    // This is called directly, so the buttons and the default's name match the opened list
    // whichever signals the open and locate emitted.
    DataSourceDataChange();
}

int TFormCodeBook::CurrentId() const
{
    // The key field is read as an int. An empty list gives 0, the same identity a new-row dialog
    // uses.
    return m_query->currentRow() < 0 ? 0 : m_query->value(m_book.keyField).toInt();
}

void TFormCodeBook::DataSourceDataChange()
{
    // The buttons follow whether the table has any row in the database, not whether the grid has a
    // current row.
    const bool rows = TableHasRecords(m_book.table);
    ButtonEdit->setEnabled(rows);
    ButtonDelete->setEnabled(rows);
    ButtonDefault->setEnabled(rows);
    EditDefault->setText(m_book.defaultName());
}

// Only EDatabaseError is caught, and EChangedMeanwhile is one of them. Other exceptions reach the
// RunReported around the click.
bool TFormCodeBook::RunChange(const std::function<void()> &change)
{
    try {
        change();
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

void TFormCodeBook::RequeryOn(const QVariant &key)
{
    RequeryLocate(*m_query, key);
}

void TFormCodeBook::AddThrough(QDialog &dialog, const std::function<int()> &insert)
{
    // Nothing is written unless the clerk confirms the dialog.
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    int id = 0;
    // If the insert fails, id stays 0 and the list is left unrequeried, as it was.
    if (RunChange([&] { id = insert(); }))
        RequeryOn(id);
}

void TFormCodeBook::EditThrough(QDialog &dialog, const std::function<void(int id)> &update,
                                const std::function<void()> &showStored)
{
    // The identity is taken before the dialog runs, because the requeries below may move the
    // current row.
    const int id = CurrentId();
    while (ExecModal(&dialog) == QDialog::Accepted) {
        bool changedMeanwhile = false;
        const bool done = RunChange([&] {
            // The refusal is flagged and rethrown, so RunChange still returns false while the loop
            // can tell it apart from other failures.
            try {
                update(id);
            } catch (const EChangedMeanwhile &) {
                changedMeanwhile = true;
                throw;
            }
        });
        // Success or any other failure ends the loop. Only a success requeries.
        if (!changedMeanwhile) {
            if (done)
                RequeryOn(id);
            return;
        }
        ShowWarning(false, QStringLiteral("%1 změnilo jiné pracoviště...").arg(m_book.noun),
                    QStringLiteral("Editace neproběhla, zkontrolujte údaje a uložte znovu..."));
        // The requery shows what the other desk wrote. If the row is gone, the list stands on the
        // first row, or has none, so CurrentId no longer equals id.
        RequeryOn(id);
        if (CurrentId() != id) // gone meanwhile
            return;
        // The dialog is filled with the stored row and opened again by the loop. Its FormActivate
        // then judges the clerk's remaining changes.
        showStored();
    }
}

void TFormCodeBook::ButtonDeleteClick()
{
    // The key of the previous row is read before the current row is removed, because afterwards
    // there is no current row to start from.
    const QVariant prior = GetPriorKey(*m_query);
    const int id = CurrentId();
    // Any database failure of the removal is told as the row being in use.
    if (!RunChange([&] { m_book.remove(id); })) {
        ShowInformation(QStringLiteral("%1 nelze odebrat...").arg(m_book.noun),
                        QStringLiteral("%1 je používán v databázi videa...").arg(m_book.noun), true, m_grid);
        return;
    }
    RequeryOn(prior);
}

void TFormCodeBook::ButtonDefaultClick()
{
    const int id = CurrentId();
    // Only a success requeries, so the grid's flags and the default's name show the new default.
    if (RunChange([&] { m_book.setDefault(id); }))
        RequeryOn(id);
}

// ---------------------------------------------------------------------------------------

TFormCodeBookItem::TFormCodeBookItem(const QString &objectName, const QString &caption,
                                     const QString &nameEdit, const QString &nameCaption, int nameLength,
                                     int id, std::function<bool(int, const QString &)> existsOther,
                                     QWidget *parent)
    : QDialog(parent), m_id(id), m_existsOther(std::move(existsOther))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QWidget(this);
    m_fields = new QGridLayout(fields);
    m_fields->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fields);

    auto *label = new QLabel(nameCaption, fields);
    // The label's name is the edit's name minus its first four characters after "Label", so
    // "EditName" gives "LabelName".
    label->setObjectName(QStringLiteral("Label") + nameEdit.mid(4));
    m_name = new QLineEdit(fields);
    m_name->setObjectName(nameEdit);
    m_name->setMaxLength(nameLength);
    // Wide enough to show a whole name of the longest length while it is typed.
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QString(nameLength, QLatin1Char('o'))) + 12);
    label->setBuddy(m_name);
    m_fields->addWidget(label, 0, 0);
    m_fields->addWidget(m_name, 0, 1, 1, 2);
    // Every keystroke runs the name check again and sets Ok.
    connect(m_name, &QLineEdit::textChanged, this, &TFormCodeBookItem::EditsChange);

    AddDialogButtons(this, layout, true);
    ButtonOk = findChild<QPushButton *>(QStringLiteral("ButtonOk"));
    ButtonCancel = findChild<QPushButton *>(QStringLiteral("ButtonCancel"));
    // Ok starts disabled. A new dialog enables it only once the name passes EditsChange.
    ButtonOk->setEnabled(false);
    m_name->setFocus();
}

void TFormCodeBookItem::AddRow(QWidget *label, QWidget *field, QWidget *unit)
{
    // rowCount gives the next free grid row. The name holds row 0, so the first added row goes
    // into row 1.
    const int row = m_fields->rowCount();
    if (label)
        m_fields->addWidget(label, row, 0);
    // Without a unit label, the field spans columns 1 and 2, as the name does.
    m_fields->addWidget(field, row, 1, 1, unit ? 1 : 2);
    if (unit)
        m_fields->addWidget(unit, row, 2);
    // Calling this for each added row keeps Ok and then Storno after the latest field in the focus
    // chain.
    setTabOrder(field, ButtonOk);
    setTabOrder(ButtonOk, ButtonCancel);
}

QWidget *TFormCodeBookItem::FieldsWidget() const
{
    // Subclasses create their field widgets on this parent, so they share the name's grid.
    return m_name->parentWidget();
}

QString TFormCodeBookItem::Name() const
{
    return m_name->text();
}

void TFormCodeBookItem::EditsChange()
{
    bool ok = false;
    // The database keeps names without trailing blanks: blanks alone would be an empty name.
    RunReported([&] { ok = !Name().trimmed().isEmpty() && !m_existsOther(m_id, Name()); });
    ButtonOk->setEnabled(ok);
}

void TFormCodeBookItem::FormActivate()
{
    // A new dialog keeps the Ok state its name check last set.
    if (m_id == 0)
        return;
    ButtonOk->setEnabled(false);
    // A dialog reopened after another desk's change still holds the clerk's edits. Changed then
    // lets the name check decide instead of leaving Ok disabled.
    if (Changed())
        EditsChange();
}

void TFormCodeBookItem::showEvent(QShowEvent *event)
{
    // The medium's dialogs, narrow for its short name, would show " Edita... nosiče".
    if (width() < CaptionRoom(*this))
        resize(CaptionRoom(*this), height());
    QDialog::showEvent(event);
    // This runs after the base handler on every showing, so each reopening of an edit dialog
    // starts with Ok judged afresh.
    FormActivate();
}
