/*
 * Shows the genre code book on the shared TFormCodeBook. DirectionBook describes the table, key
 * and name fields, the query, the single grid column and the store calls for the default, delete
 * and set-default actions. The base class builds the query and grid from that description, and the
 * constructor keeps them under this form's names. Add and edit open the item dialogs and hand the
 * store call to AddThrough and EditThrough.
 */
#include "catalogue/UDirection.h"

#include "catalogue/CodeBookStore.h"
#include "catalogue/UDirectionEdit.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Lookups.h"

TFormDirection *FormDirection = nullptr;

namespace {

// One field name serves as the name field, the only grid column and the value read for editing.
const QString Name = QStringLiteral("ZAMERENI");

TFormCodeBook::Book DirectionBook()
{
    return {.objectName = QStringLiteral("FormDirection"),
            .caption = QStringLiteral(" Žánry"),
            .groupCaption = QStringLiteral("Žánr:"),
            .noun = QStringLiteral("Žánr"),
            .queryName = QStringLiteral("ADOQueryDirection"),
            .gridName = QStringLiteral("RxDBGrid"),
            .table = QStringLiteral("tab_zamereni"),
            .keyField = QStringLiteral("ID_ZAMERENI"),
            .nameField = Name,
            .nameLength = DirectionNameLength,
            .sql = DirectionQuerySql(),
            .columns = {{Name, 178}},
            .defaultId = GetDefaultDirectionId,
            .defaultName = GetDefaultDirection,
            .remove = DeleteDirection,
            .setDefault = SetDefaultDirection};
}

} // namespace

TFormDirection::TFormDirection(QWidget *parent) : TFormCodeBook(DirectionBook(), parent)
{
    ADOQueryDirection = m_query;
    RxDBGrid = m_grid;
    RxDBGrid->SetRowSelect(false);
    resize(340, 300);
    FormDirection = this;
}

TFormDirection::~TFormDirection()
{
    // Clears the global only while it still points at this window, so a newer window stays
    // registered.
    if (FormDirection == this)
        FormDirection = nullptr;
}

void TFormDirection::ButtonAddClick()
{
    TFormDirectionNew form(this);
    AddThrough(form, [&] { return InsertDirection(form.Name()); });
}

void TFormDirection::ButtonEditClick()
{
    TFormDirectionEdit form(CurrentId(), ADOQueryDirection->value(Name).toString(), this);
    // The rename passes the name read when the dialog opened along with the new one; the second
    // callback reloads the stored name into the dialog.
    EditThrough(
        form, [&](int id) { RenameDirection(id, form.ReadName(), form.Name()); },
        [&] { form.ShowStored(ADOQueryDirection->value(Name).toString()); });
}

QDialog *CreateFormDirection()
{
    return CreateCodeBookForm<TFormDirection>();
}
