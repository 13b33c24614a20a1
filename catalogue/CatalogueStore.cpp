/*
 * Database steps behind the catalogue registers. Proposals for a typed prefix go row by row to a
 * caller's store, and one query finds the lowest unused number. Edits run through RunLoggedEdit,
 * which logs each attempt and turns exceptions into an outcome; WriteChangedFields writes only
 * while every field still holds what the dialog read.
 */
#include "catalogue/CatalogueStore.h"

#include "core/database/Errors.h"
#include "core/Log.h"
#include "core/controls/Int64Edit.h"
#include "core/database/Commands.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <exception>

const SqlDialect &CatalogueDialect()
{
    // Without a connected server this throws an EDatabaseError instead of returning a dialect.
    SqlServer *server = CurrentServer();
    if (!server)
        throw EDatabaseError(QStringLiteral("Databáze není připojena"));
    return server->dialect();
}

void ReadProposalRows(const QString &text, const QString &marker, const QString &typed,
                      const std::function<void(int column, QVariant &&value)> &store)
{
    // A box fetches tens of thousands of names at a key: read as a list is, past the
    // driver's own copies.
    QSqlQuery rows = ExecReadingQuery(text, {marker}, {{marker, SqlDialect::likeBegin(typed)}});
    // One false flag per column of the result; the values go to store, then the query is released.
    CatalogueDialect().readRows(rows, std::vector<bool>(size_t(rows.record().count()), false), store);
    Release(rows);
}

qint64 LowestFreeNumber(const QString &table, const QString &column)
{
    // Only numbers below the highest are followed by one: a row restored from elsewhere with
    // a number beyond the desk's range neither counts nor overflows the addition.
    SetCommand(QStringLiteral("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM %1 WHERE %2=1) THEN 1 "
                              "ELSE (SELECT MIN(a.%2)+1 FROM %1 a WHERE a.%2>=1 AND a.%2<%3 AND NOT EXISTS "
                              "(SELECT 1 FROM %1 b WHERE b.%2=a.%2+1)) END")
                   .arg(table, column)
                   .arg(TInt64Edit::HighestNumber));
    // Null only when no gap is found: 1 exists and every stored number below the highest is
    // followed by the next. With 1,2,3,5 stored the result is 4; with 2,3 stored it is 1.
    const QVariant free = ExecCommandValue();
    if (free.isNull())
        throw EDatabaseError(QStringLiteral("Všechny kódy 1 až %1 jsou obsazeny, volný kód není")
                                 .arg(TInt64Edit::HighestNumber));
    return free.toLongLong();
}

bool RunLoggedChange(const QString &operation, const QVariant &number,
                     const std::function<void()> &change)
{
    return RunLoggedEdit(operation, number, change) == ChangeOutcome::Done;
}

ChangeOutcome RunLoggedEdit(const QString &operation, const QVariant &number,
                            const std::function<void()> &change)
{
    const quint32 start = TickCount();
    ChangeOutcome outcome = ChangeOutcome::Done;
    try {
        change();
    } catch (const EChangedMeanwhile &) {
        outcome = ChangeOutcome::ChangedMeanwhile;
    } catch (const std::exception &) {
        outcome = ChangeOutcome::Failed;
    }
    // Logged for each outcome reached here, with the start tick and whether the change was done.
    LogTransaction(operation, start, number, outcome == ChangeOutcome::Done);
    return outcome;
}

namespace {

// The condition that `column` still holds what the dialog read, bound as `marker`.
QString stillHolds(const ChangedField &field, const QString &marker)
{
    const QString read = field.readAs.isEmpty() ? field.column : field.readAs;
    switch (field.compare) {
    case FieldCompare::Text:
        // A null column counts as an empty text, and its trailing blanks are ignored.
        return QStringLiteral("COALESCE(RTRIM(%1),'')=%2").arg(read, marker);
    case FieldCompare::Number:
        return QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(read, marker);
    case FieldCompare::Money: {
        const SqlDialect &dialect = CatalogueDialect();
        return dialect.money(QStringLiteral("COALESCE(%1,0)").arg(read)) + QLatin1Char('=') + dialect.money(marker);
    }
    }
    return {};
}

} // namespace

void WriteChangedFields(const QString &table, const QString &keyColumn, const QVariant &key,
                        const QList<ChangedField> &fields, const QString &missing)
{
    const QString keyMarker = QLatin1Char(':') + keyColumn;
    if (!fields.isEmpty()) {
        QStringList set;
        QStringList held{keyColumn + QLatin1Char('=') + keyMarker};
        for (const ChangedField &field : fields) {
            set << field.column + QStringLiteral("=:") + field.column;
            // A field TITUL gives TITUL=:TITUL in SET and a check bound as :WAS_TITUL in WHERE.
            held << stillHolds(field, QStringLiteral(":WAS_") + field.column);
        }
        SetCommand(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, set.join(u','), held.join(QStringLiteral(" AND "))));
        SetCommandParam(keyColumn, key);
        for (const ChangedField &field : fields) {
            SetCommandParam(field.column, field.edited);
            SetCommandParam(QStringLiteral("WAS_") + field.column,
                            field.compare == FieldCompare::Text ? QVariant(StoredText(field.read.toString()))
                                                                : field.read);
        }
        ExecCommand();
        // Any other count means the row is gone or a check failed; the count query below tells the
        // two apart.
        if (CommandRowsAffected() == 1)
            return;
    }
    SetCommand(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=%3").arg(table, keyColumn, keyMarker));
    SetCommandParam(keyColumn, key);
    if (ExecCommandValue().toInt() == 0)
        throw EDatabaseError(missing);
    // With no fields and the row present, nothing is written and the call returns normally.
    if (!fields.isEmpty())
        throw EChangedMeanwhile();
}

QString StoredText(const QString &text)
{
    // A null text becomes an empty one, so it is bound as text rather than as a null string.
    return text.isNull() ? QStringLiteral("") : text;
}

void AddWhereLine(QString &where, const QString &condition)
{
    where += WhereOrAnd(where) + condition + QLatin1Char('\n');
}

QString FilterDate(const QDate &date, bool wholeDay)
{
    // The wholeDay form gives the day's last second, so an upper bound keeps every time on that
    // day.
    return date.toString(QStringLiteral("yyyy-MM-dd ")) + (wholeDay ? QStringLiteral("23:59:59") : QStringLiteral("00:00:00"));
}
