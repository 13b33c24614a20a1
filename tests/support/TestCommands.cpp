/*
 * Runs test statements through the program's shared command routines, then turns the results into
 * plain text for comparison. Each helper calls SetCommand first, so it replaces whatever command
 * was set before. The local rows reader serves both TableRows, which keeps each value's own text,
 * and TestRows, which evens out nulls, times and amounts between the engines.
 */
#include "support/TestCommands.h"

#include "catalogue/CatalogueStore.h"
#include "core/database/Commands.h"
#include "core/database/DataSet.h"
#include "core/database/Money.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <functional>

namespace {

// The rows of a statement, each value made text by `text` from the value and its field's name.
QStringList rows(const QString &sql, const std::function<QString(const QVariant &value, const QString &field)> &text)
{
    SetCommand(sql);
    QSqlQuery q = ExecCommandRecordset();
    QStringList rows;
    while (q.next()) {
        QStringList values;
        // Each value's field name is passed to the formatter, so a money column can be recognised
        // by its name.
        for (int i = 0; i < q.record().count(); ++i)
            values << text(q.value(i), q.record().fieldName(i));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

bool IsMoneyColumn(const QString &name)
{
    // The check ignores case, and any name ending in _CELKEM also counts: "cena" and "X_CELKEM"
    // are both money.
    static const QStringList money{"PUJCOVNE", "VRATNE", "ZALOHA", "CENA"};
    return money.contains(name.toUpper()) || name.toUpper().endsWith(QLatin1String("_CELKEM"));
}

} // namespace

void Exec(const QString &sql)
{
    SetCommand(sql);
    ExecCommand();
}

qint64 ValueOf(const QString &sql)
{
    SetCommand(sql);
    return ExecCommandValue().toLongLong();
}

QString CustomerRows()
{
    SetCommand(QStringLiteral("SELECT ZAKAZNIK, JMENO FROM tab_zakaznik ORDER BY ZAKAZNIK"));
    QSqlQuery q = ExecCommandRecordset();
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return rows.join(QLatin1Char(','));
}

QStringList TableRows(const QString &table)
{
    return rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table),
                [](const QVariant &value, const QString &) { return value.toString(); });
}

QStringList TestRows(const QString &sql, const QString &nullText)
{
    // SQLite keeps money as a number of its own choosing (30 or 30.5), PostgreSQL as NUMERIC.
    return rows(sql, [&nullText](const QVariant &value, const QString &field) {
        static const QRegularExpression storedTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
        // The checks run in order: null first, then real date-times, then money columns and
        // doubles, then text that merely looks like a time or a decimal.
        if (value.isNull())
            return nullText;
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        if (IsMoneyColumn(field) || value.metaType().id() == QMetaType::Double)
            return Money::fromVariant(value).toSqlText();
        const QString text = value.toString();
        // A time stored as text is cut to its first 16 characters, which drops the seconds, to
        // match the QDateTime format above.
        if (storedTime.match(text).hasMatch())
            return text.left(16);
        // Decimal text such as "30.5" goes through Money, so it prints like the other engine's
        // NUMERIC.
        if (decimal.match(text).hasMatch())
            return Money::fromVariant(value).toSqlText();
        return text;
    });
}

QList<qint64> ListedNumbers(const DataSet &list)
{
    QList<qint64> numbers;
    // Values are read by row index, so the list's current row does not move.
    for (int row = 0; row < list.recordCount(); ++row)
        numbers << list.valueAt(row, 0).toLongLong();
    return numbers;
}

bool FailsAsGone(const std::function<void()> &change)
{
    // Catch clauses are tried in order, so EChangedMeanwhile gives false before the EDatabaseError
    // clause is considered. A change that throws nothing also gives false, and other exceptions
    // pass on.
    try {
        change();
    } catch (const EChangedMeanwhile &) {
        return false;
    } catch (const EDatabaseError &) {
        return true;
    }
    return false;
}
