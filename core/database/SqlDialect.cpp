#include "core/database/SqlDialect.h"

#include "core/database/Padding.h"
#include "core/database/DataSet.h"
#include "core/database/Errors.h"
#include "core/database/Reconnect.h"
#include "core/database/Money.h"
#include "core/database/PgCells.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The server's type numbers (pg_type) of the columns a list reads in place.

QString doubledQuotes(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1String("''"));
}

// One escape character for both engines, named in the clause: SQLite's LIKE has none
// without it. The literal holds a lone backslash, which PostgreSQL's standard strings keep.
const QString LikeEscape = QStringLiteral(" ESCAPE '\\'");

// `text` as LIKE pattern characters that match only themselves.
QString escapedForLike(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    return pattern;
}

// The kind of an SQLite column by its declared type; none for an expression.
std::optional<FieldKind> kindFromDeclared(const QByteArray &declared)
{
    const QByteArray t = declared.toUpper();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains("BOOL"))
        return FieldKind::Boolean;
    if (t.contains("BIGINT"))
        return FieldKind::Int64;
    if (t.contains("INT")) // INTEGER, SMALLINT, TINYINT: 32-bit, as on PostgreSQL
        return FieldKind::Integer;
    if (t.contains("NUMERIC") || t.contains("DECIMAL") || t.contains("MONEY"))
        return FieldKind::Money;
    if (t.contains("REAL") || t.contains("DOUBLE") || t.contains("FLOAT"))
        return FieldKind::Float;
    if (t.contains("DATE") || t.contains("TIME"))
        return FieldKind::DateTime;
    return FieldKind::Text;
}

// The kind of a PostgreSQL column by the type the driver reports; NUMERIC is money.
FieldKind kindFromField(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Bool: return FieldKind::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt: return FieldKind::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldKind::Int64;
    case QMetaType::Double:
    case QMetaType::Float: return field.typeID() == PgNumeric ? FieldKind::Money : FieldKind::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return FieldKind::DateTime;
    default: return FieldKind::Text;
    }
}

} // namespace

QVariant SqlDialect::bindValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant(value.isValid() ? value.metaType() : QMetaType::fromType<QString>());
    if (value.metaType() == QMetaType::fromType<Money>())
        return moneyValue(value.value<Money>());
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:00"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
        return TrimmedRight(value.toString());
    default:
        return value;
    }
}

QString SqlDialect::likeBegin(const QString &text)
{
    return escapedForLike(text) + u'%';
}

QString SqlDialect::likeText(const QString &text)
{
    return doubledQuotes(escapedForLike(text));
}

QString SqliteDialect::money(const QString &expr) const
{
    return QStringLiteral("ROUND(%1,4)").arg(expr);
}

QString SqliteDialect::foldLike(const QString &column, const QString &pattern) const
{
    // like() is replaced on every connection by a Unicode case-folding one.
    return QStringLiteral("%1 LIKE %2").arg(column, pattern) + LikeEscape;
}

QString SqliteDialect::foldEq(const QString &a, const QString &b) const
{
    return QStringLiteral("fold(%1)=fold(%2)").arg(a, b);
}

QString SqliteDialect::foldCase(const QString &text) const
{
    // As the connection's like() and fold() fold.
    return text.toCaseFolded();
}

QString SqliteDialect::textOrder(const QString &column) const
{
    return column + QLatin1String(" COLLATE CZECH");
}

QStringList SqliteDialect::journalLock() const
{
    return {QStringLiteral("BEGIN IMMEDIATE")};
}

QSql::NumericalPrecisionPolicy SqliteDialect::readPrecision() const
{
    // Money is a REAL here: the double is exact enough to round to the ten-thousandth.
    return QSql::LowPrecisionDouble;
}

namespace {

sqlite3_stmt *statementOf(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(handle.constData());
    return nullptr;
}

// A value of the statement's present row as the driver makes it, numbers read in
// double precision; a text from the engine's own UTF-8.
QVariant columnValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
    }
    }
}

// A read that stopped on an error is refused.
void throwIfFailed(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        ThrowStatementError(query.driver(), query.lastError(), QString());
}

} // namespace

int SqlDialect::readRows(QSqlQuery &query, const std::vector<bool> &dateTimes, const ValueSink &store) const
{
    const int columns = int(dateTimes.size());
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            store(i, query.value(i));
        ++rows;
    }
    throwIfFailed(query);
    return rows;
}

int SqliteDialect::readRows(QSqlQuery &query, const std::vector<bool> &dateTimes, const ValueSink &store) const
{
    // After the first row the statement is stepped here: the driver has the engine turn
    // every text into UTF-16 in a buffer of its own and copies that into a string, which
    // took a third of reading a large list.
    const int columns = int(dateTimes.size());
    sqlite3_stmt *stmt = statementOf(query);
    const QSql::NumericalPrecisionPolicy precision = query.numericalPrecisionPolicy();
    if (!stmt || columns != sqlite3_column_count(stmt)
        || (precision != QSql::LowPrecisionDouble && precision != QSql::HighPrecision))
        return SqlDialect::readRows(query, dateTimes, store);
    // The first row through the driver, which may have stepped to it already when it
    // ran the statement; the statement stands on it either way.
    if (!query.next()) {
        throwIfFailed(query);
        return 0;
    }
    for (int i = 0; i < columns; ++i)
        store(i, query.value(i));
    int rows = 1;
    for (;;) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            return rows;
        if (step != SQLITE_ROW)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))));
        for (int i = 0; i < columns; ++i)
            store(i, columnValue(stmt, i));
        ++rows;
    }
}

QList<std::optional<FieldKind>> SqliteDialect::columnKinds(const QSqlQuery &query) const
{
    // The driver types a column by its first value; the declared type tells the column's.
    sqlite3_stmt *stmt = statementOf(query);
    QList<std::optional<FieldKind>> kinds;
    const int count = query.record().count();
    for (int i = 0; i < count; ++i)
        kinds << kindFromDeclared(QByteArray(stmt ? sqlite3_column_decltype(stmt, i) : nullptr));
    return kinds;
}

QVariant SqliteDialect::moneyValue(const Money &money) const
{
    return money.toDouble();
}

QString PostgresDialect::money(const QString &expr) const
{
    return expr;
}

QString PostgresDialect::foldLike(const QString &column, const QString &pattern) const
{
    return QStringLiteral("lower(%1) LIKE lower(%2)").arg(column, pattern) + LikeEscape;
}

QString PostgresDialect::foldEq(const QString &a, const QString &b) const
{
    return QStringLiteral("lower(%1)=lower(%2)").arg(a, b);
}

QString PostgresDialect::foldCase(const QString &text) const
{
    // As lower() does in the database's ICU locale: full Unicode lower case.
    return text.toLower();
}

QString PostgresDialect::textOrder(const QString &column) const
{
    // The database is made with the ICU cs-CZ locale: plain order is Czech.
    return column;
}

QStringList PostgresDialect::journalLock() const
{
    return {QStringLiteral("BEGIN"), QStringLiteral("LOCK TABLE tab_pujcky IN EXCLUSIVE MODE")};
}

QSql::NumericalPrecisionPolicy PostgresDialect::readPrecision() const
{
    // NUMERIC as its decimal text ("44.3500"), never through a double.
    return QSql::HighPrecision;
}

QList<std::optional<FieldKind>> PostgresDialect::columnKinds(const QSqlQuery &query) const
{
    const QSqlRecord record = query.record();
    QList<std::optional<FieldKind>> kinds;
    for (int i = 0; i < record.count(); ++i)
        kinds << kindFromField(record.field(i));
    return kinds;
}

namespace {

// Whether `text` is a timestamp as the server writes one without fractions of a second,
// "yyyy-mm-dd hh:mm:ss", which the list's conversion reads as the driver would.
bool plainTimestamp(const char *text, int length)
{
    static const char shape[] = "0000-00-00 00:00:00";
    if (length != int(sizeof(shape)) - 1)
        return false;
    for (int i = 0; i < length; ++i) {
        if (shape[i] == '0' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i])
            return false;
    }
    return true;
}

} // namespace

int PostgresDialect::readRows(QSqlQuery &query, const std::vector<bool> &dateTimes, const ValueSink &store) const
{
    // The driver makes every cell a value through conversions of its own, and every
    // timestamp a QDateTime at once through the C library's local time, which reads the
    // zone file again for each: most of reading a large list. The cells of the common
    // types are read in place from the server's text (PgCells.h); a null and every other
    // type come from the driver.
    const int columns = int(dateTimes.size());
    const QSqlRecord record = query.record();
    std::vector<PgCell> cells(size_t(columns), PgCell::Other);
    for (int i = 0; i < columns && i < record.count(); ++i) {
        cells[size_t(i)] = PgCellOf(unsigned(record.field(i).typeID()), dateTimes[size_t(i)]);
        // A decimal at another precision than the program's is the driver's.
        if (cells[size_t(i)] == PgCell::Decimal && query.numericalPrecisionPolicy() != QSql::HighPrecision)
            cells[size_t(i)] = PgCell::Other;
    }
    // The driver names the type of its result by its struct, "pg_result*". A forward-only
    // query has a result of its own for each row.
    const auto resultOf = [&query]() -> const PGresult * {
        const QVariant handle = query.result()->handle();
        return handle.isValid() && qstrcmp(handle.typeName(), "pg_result*") == 0
            ? *static_cast<PGresult *const *>(handle.constData())
            : nullptr;
    };
    const bool forwardOnly = query.isForwardOnly();
    const PGresult *whole = forwardOnly ? nullptr : resultOf();
    int rows = 0;
    while (query.next()) {
        const PGresult *result = forwardOnly ? resultOf() : whole;
        const int row = forwardOnly ? 0 : query.at();
        for (int i = 0; i < columns; ++i) {
            const PgCell cell = cells[size_t(i)];
            if (cell != PgCell::Other && result && !PQgetisnull(result, row, i)) {
                QVariant value = PgCellValue(cell, PQgetvalue(result, row, i), PQgetlength(result, row, i));
                if (value.isValid()) {
                    store(i, std::move(value));
                    continue;
                }
            }
            store(i, query.value(i));
        }
        ++rows;
    }
    throwIfFailed(query);
    return rows;
}

PgCell PgCellOf(unsigned int type, bool dateTime)
{
    switch (type) {
    case PgText:
    case PgVarchar:
    case PgBpchar: return PgCell::Text;
    case PgInt2:
    case PgInt4: return PgCell::Integer;
    case PgInt8: return PgCell::Int64;
    case PgBool: return PgCell::Boolean;
    case PgNumeric: return PgCell::Decimal;
    case PgTimestamp: return dateTime ? PgCell::Timestamp : PgCell::Other;
    default: return PgCell::Other;
    }
}

QVariant PgCellValue(PgCell cell, const char *text, int length)
{
    switch (cell) {
    case PgCell::Text: return QVariant(QString::fromUtf8(text, length));
    case PgCell::Integer: return QVariant(int(std::strtol(text, nullptr, 10)));
    case PgCell::Int64: return QVariant(qint64(std::strtoll(text, nullptr, 10)));
    case PgCell::Boolean: return QVariant(text[0] == 't');
    case PgCell::Decimal: return QVariant(QString::fromLatin1(text, length));
    case PgCell::Timestamp:
        return plainTimestamp(text, length) ? QVariant(QString::fromLatin1(text, length)) : QVariant();
    case PgCell::Other: break;
    }
    return QVariant();
}

QVariant PostgresDialect::moneyValue(const Money &money) const
{
    return money.toSqlText();
}
