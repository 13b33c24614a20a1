/*
 * Implements the media and genre statements over a CodeBook record that holds a table, its key
 * column and its name column. Text pastes these names into statement templates. Removals, default
 * switches and the dubbing toggle go through RunOnRow, which binds the row's identity under a
 * parameter named like the key column. Inserts read the new identity back through RETURNING. Edits
 * first build a ChangedField list and hand it to WriteChangedFields for a write that holds only
 * while the read values still stand. Every write runs inside FrameStatement.
 */
#include "catalogue/CodeBookStore.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/CatalogueStore.h"
#include "core/TransactionFrame.h"
#include "core/database/Commands.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"

#include <QVariant>

namespace {

// A code-book table and its identity column; the names are the program's own, never
// typed by anyone, so they may be pasted into the statements.
struct CodeBook {
    const char *table;
    const char *key;
    const char *name;
};

const CodeBook Media {"tab_nosic", "ID_NOSIC", "NOSIC"};
const CodeBook Directions {"tab_zamereni", "ID_ZAMERENI", "ZAMERENI"};

// For example, "DELETE FROM {table} WHERE {key}=:{key}" with Media becomes "DELETE FROM tab_nosic
// WHERE ID_NOSIC=:ID_NOSIC". The parameter is named like the key column.
QString Text(const char *pattern, const CodeBook &book)
{
    return QString::fromLatin1(pattern)
        .replace(QLatin1String("{table}"), QLatin1String(book.table))
        .replace(QLatin1String("{key}"), QLatin1String(book.key))
        .replace(QLatin1String("{name}"), QLatin1String(book.name));
}

QStringList ListSql(const CodeBook &book)
{
    // The connected server's dialect supplies the ORDER BY expression for the name column, so the
    // sort follows that server's text ordering.
    return {Text("SELECT * FROM {table}", book),
            QStringLiteral("ORDER BY ") + CurrentServer()->dialect().textOrder(QLatin1String(book.name))};
}

// Runs the statement of `text` on the row `id` under the frame's savepoint.
void RunOnRow(const QString &text, const CodeBook &book, int id)
{
    FrameStatement([&] {
        SetCommand(text);
        // The parameter name is the key column, matching the ":{key}" that Text produced.
        SetCommandParam(QLatin1String(book.key), id);
        ExecCommand();
    });
}

void SetMediumParams(const MediumValues &values)
{
    SetCommandParam(QStringLiteral("NOSIC"), values.name);
    SetCommandParam(QStringLiteral("DABING"), values.dubbing);
    SetCommandParam(QStringLiteral("PUJCOVNE"), QVariant::fromValue(values.rentalFee));
    SetCommandParam(QStringLiteral("VRATNE"), QVariant::fromValue(values.lateFee));
    SetCommandParam(QStringLiteral("ZALOHA"), QVariant::fromValue(values.deposit));
}

void Delete(const CodeBook &book, int id)
{
    RunOnRow(Text("DELETE FROM {table} WHERE {key}=:{key}", book), book, id);
}

// One statement, so no moment and no failure leaves two defaults or a half switch.
void SetDefault(const CodeBook &book, int id)
{
    // The CASE sets 1 on the row with that identity and 0 on every other. An identity that matches
    // no row leaves every row at 0.
    RunOnRow(Text("UPDATE {table} SET VYCHOZI=CASE WHEN {key}=:{key} THEN 1 ELSE 0 END", book), book, id);
}

} // namespace

QStringList MediumQuerySql()
{
    return ListSql(Media);
}

int InsertMedium(const MediumValues &values)
{
    int id = 0;
    FrameStatement([&] {
        SetCommand(QStringLiteral("INSERT INTO tab_nosic (NOSIC,DABING,PUJCOVNE,VRATNE,ZALOHA) "
                                  "VALUES (:NOSIC,:DABING,:PUJCOVNE,:VRATNE,:ZALOHA) RETURNING ID_NOSIC"));
        SetMediumParams(values);
        // ExecCommandValue yields the ID_NOSIC value given by RETURNING.
        id = ExecCommandValue().toInt();
    });
    return id;
}

QList<ChangedField> MediumChanges(const MediumValues &read, const MediumValues &values)
{
    QList<ChangedField> changed;
    // Only fields that differ from what the dialog read go into the list, so untouched fields are
    // neither written nor compared.
    if (FieldChanged(read.name, values.name))
        changed << ChangedField{QStringLiteral("NOSIC"), FieldCompare::Text, read.name, values.name};
    // The stored flag is compared through COALESCE(DABING,0), so a NULL in the database matches
    // the dialog's false, read as 0.
    if (FieldChanged(read.dubbing, values.dubbing)) // a flag never set reads as not set
        changed << ChangedField{QStringLiteral("DABING"), FieldCompare::Number, int(read.dubbing),
                                int(values.dubbing), QStringLiteral("COALESCE(DABING,0)")};
    // The three fees are listed as pointers to members, so one loop compares them, each as Money.
    const std::pair<const char *, Money MediumValues::*> fees[] = {
        {"PUJCOVNE", &MediumValues::rentalFee}, {"VRATNE", &MediumValues::lateFee}, {"ZALOHA", &MediumValues::deposit}};
    for (const auto &[column, fee] : fees)
        if (FieldChanged(read.*fee, values.*fee))
            changed << ChangedField{QLatin1String(column), FieldCompare::Money, QVariant::fromValue(read.*fee),
                                    QVariant::fromValue(values.*fee)};
    return changed;
}

void UpdateMedium(int id, const MediumValues &read, const MediumValues &values)
{
    // The list is built before the frame. When it is empty, WriteChangedFields only checks that
    // the row still exists.
    const QList<ChangedField> changed = MediumChanges(read, values);
    FrameStatement([&] {
        WriteChangedFields(QLatin1String(Media.table), QLatin1String(Media.key), id, changed,
                           QStringLiteral("Nosič %1 v databázi není").arg(id));
    });
}

void DeleteMedium(int id)
{
    Delete(Media, id);
}

void SetDefaultMedium(int id)
{
    SetDefault(Media, id);
}

// A NULL flag becomes 1, 0 becomes 1 and 1 becomes 0.
void ToggleMediumDubbing(int id)
{
    // 1-flag, never a bitwise not: ~1 is -2 on both engines.
    RunOnRow(QStringLiteral("UPDATE tab_nosic SET DABING=1-COALESCE(DABING,0) WHERE ID_NOSIC=:ID_NOSIC"),
             Media, id);
}

QStringList DirectionQuerySql()
{
    return ListSql(Directions);
}

int InsertDirection(const QString &name)
{
    int id = 0;
    FrameStatement([&] {
        SetCommand(
            QStringLiteral("INSERT INTO tab_zamereni (ZAMERENI) VALUES (:ZAMERENI) RETURNING ID_ZAMERENI"));
        SetCommandParam(QStringLiteral("ZAMERENI"), name);
        id = ExecCommandValue().toInt();
    });
    return id;
}

void RenameDirection(int id, const QString &read, const QString &name)
{
    QList<ChangedField> changed;
    // An unchanged name leaves the list empty, so the call below only checks that the genre still
    // exists.
    if (FieldChanged(read, name))
        changed << ChangedField{QLatin1String(Directions.name), FieldCompare::Text, read, name};
    FrameStatement([&] {
        WriteChangedFields(QLatin1String(Directions.table), QLatin1String(Directions.key), id, changed,
                           QStringLiteral("Žánr %1 v databázi není").arg(id));
    });
}

void DeleteDirection(int id)
{
    Delete(Directions, id);
}

void SetDefaultDirection(int id)
{
    SetDefault(Directions, id);
}
