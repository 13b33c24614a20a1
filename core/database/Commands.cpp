#include "core/database/Commands.h"

#include "core/database/Errors.h"
#include "core/database/Reconnect.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"

#include <QSqlError>
#include <optional>
#include <utility>

namespace {

struct Command {
    QString text;
    QStringList markers;
    QHash<QString, QVariant> values;
    int rowsAffected = -1;
};

Command &command()
{
    static Command c;
    return c;
}

// The refused queries kept by the open holds.
struct RefusedQueries {
    int holds = 0;
    QList<QSqlQuery> kept;
};

RefusedQueries &refusedQueries()
{
    static RefusedQueries r;
    return r;
}

// Frees queries where the server is waited for (freeing a prepared statement is a statement
// of its own on PostgreSQL). It never throws, so that a destructor may call it: a wait the
// clerk gave up loses the connection, which the action's end reports.
void ReleaseWaited(const std::function<void()> &drop)
{
    try {
        RunWaited(QStringLiteral("DEALLOCATE"), drop);
    } catch (const EDatabaseError &) {
    }
}

} // namespace

QStringList CommandMarkers(const QString &text)
{
    QStringList markers;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u':') {
            if (i + 1 < text.size() && text[i + 1] == u':') {
                ++i; // a PostgreSQL cast
                continue;
            }
            qsizetype j = i + 1;
            while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == u'_'))
                ++j;
            if (j > i + 1 && !text[i + 1].isDigit()) {
                const QString name = text.mid(i + 1, j - i - 1);
                if (!markers.contains(name))
                    markers << name;
            }
            i = j - 1;
        }
    }
    return markers;
}

namespace {

// A query of the program's connection reading numbers with the engine's precision.
QSqlQuery ConnectionQuery()
{
    EnsureConnection();
    QSqlDatabase db = CurrentConnection();
    SqlServer *server = CurrentServer();
    if (!server || !db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("Databáze není připojena"));
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(server->dialect().readPrecision());
    return q;
}

// Refuses a text that holds more than one statement. PostgreSQL's driver prepares a
// text by sending "PREPARE ... AS <text>" as a query of its own, so a second statement
// in it would run there and then. Only a semicolon outside texts in apostrophes and
// names in quotes ends a statement; a text whose quoting the scan might read otherwise
// than the server (a backslash escape, a dollar quote, a comment) is refused whenever it
// holds a semicolon at all.
void RefuseSecondStatement(const QString &text)
{
    if (!text.contains(QLatin1Char(';')))
        return;
    bool one = !text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('$'))
        && !text.contains(QLatin1String("--")) && !text.contains(QLatin1String("/*"));
    QChar quote;
    bool ended = false;
    for (qsizetype i = 0; one && i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar(); // a doubled quote opens again at once
        } else if (ended) {
            one = ch.isSpace();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char(';')) {
            ended = true;
        }
    }
    if (!one || !quote.isNull())
        throw EDatabaseError(QStringLiteral("Text dotazu obsahuje více než jeden příkaz: %1").arg(text));
}

} // namespace

namespace {

[[noreturn]] void ThrowQueryError(const QSqlQuery &query, const QString &what)
{
    ThrowStatementError(query.driver(), query.lastError(), what);
}

// A statement of the program's connection on its way: the query made with the engine's
// precision and its markers' values as the engine binds them. Its calls to the driver run
// where the desk waits for the server (RunWaited), the preparing and the running in one
// wait; the query is freed there too when the caller needs nothing of it (on PostgreSQL
// freeing a prepared statement is one more statement).
class Statement {
public:
    Statement(const QString &text, const QStringList &markers, const QHash<QString, QVariant> &values)
        : m_text(text), m_markers(markers)
    {
        RefuseSecondStatement(text);
        m_query = ConnectionQuery();
        const SqlDialect &dialect = CurrentServer()->dialect();
        for (const QString &m : markers)
            m_bound << dialect.bindValue(values.value(m));
    }

    QSqlQuery &query() { return m_query; }

    // Prepares the text and binds the values, and with `run` runs it too, then `read`s it;
    // false when the server refused, the driver's error left in the query.
    bool call(bool run, const std::function<void(QSqlQuery &)> &read = {})
    {
        return RunWaitedCall(m_text, [&] {
            const bool ok = prepare() && (!run || m_query.exec());
            if (ok && read)
                read(m_query);
            return ok;
        });
    }

    // Throws the statement's error. A refused query is kept while a RefusedCommandHold is
    // open; otherwise it is freed where the server is waited for.
    [[noreturn]] void refused()
    {
        const QSqlError error = m_query.lastError();
        const QSqlDriver *driver = m_query.driver();
        if (refusedQueries().holds > 0)
            refusedQueries().kept.append(std::exchange(m_query, QSqlQuery()));
        else
            Release(m_query);
        ThrowStatementError(driver, error, m_text);
    }

private:
    bool prepare()
    {
        if (!m_query.prepare(m_text))
            return false;
        for (qsizetype i = 0; i < m_markers.size(); ++i)
            m_query.bindValue(QLatin1Char(':') + m_markers.at(i), m_bound.at(i));
        return true;
    }

    QString m_text;
    QStringList m_markers;
    QVariantList m_bound;
    QSqlQuery m_query;
};

} // namespace

void Release(QSqlQuery &query)
{
    ReleaseWaited([&query] { query = QSqlQuery(); });
}

void ConfirmConnection()
{
    CheckBeforeWrite();
    QSqlQuery q = ExecReadingQuery(QStringLiteral("SELECT 1"), {}, {});
    Release(q);
}

QSqlQuery PrepareQuery(const QString &text, const QStringList &markers,
                       const QHash<QString, QVariant> &values)
{
    Statement statement(text, markers, values);
    if (!statement.call(false))
        statement.refused();
    return std::move(statement.query());
}

void ExecQueryOrThrow(QSqlQuery &query, const QString &what)
{
    if (!RunWaitedCall(what, [&] { return query.exec(); }))
        ThrowQueryError(query, what);
}

QSqlQuery ExecReadingQuery(const QString &text, const QStringList &markers,
                           const QHash<QString, QVariant> &values)
{
    const bool forwardOnly = CurrentServer()->dialect().readsForwardOnly();
    // A text without parameters goes to the server as it stands: on PostgreSQL a
    // prepared statement is made, run and dropped by three statements and reads
    // 100 000 rows a tenth more slowly.
    if (markers.isEmpty()) {
        RefuseSecondStatement(text);
        QSqlQuery q = ConnectionQuery();
        q.setForwardOnly(forwardOnly);
        if (!RunWaitedCall(text, [&] { return q.exec(text); }))
            ThrowQueryError(q, text);
        return q;
    }
    Statement statement(text, markers, values);
    statement.query().setForwardOnly(forwardOnly);
    if (!statement.call(true))
        statement.refused();
    return std::move(statement.query());
}

RefusedCommandHold::RefusedCommandHold()
{
    ++refusedQueries().holds;
}

RefusedCommandHold::~RefusedCommandHold()
{
    Release();
    --refusedQueries().holds;
}

void RefusedCommandHold::Release()
{
    QList<QSqlQuery> &kept = refusedQueries().kept;
    if (!kept.isEmpty())
        ReleaseWaited([&kept] { kept.clear(); });
}

void SetCommand(const QString &text)
{
    Command &c = command();
    c.values.clear();
    c.text = text;
    c.markers = CommandMarkers(text);
    c.rowsAffected = -1;
}

void SetCommandParam(const QString &name, const QVariant &value)
{
    Command &c = command();
    if (!c.markers.contains(name))
        throw EDatabaseError(QStringLiteral("Parametr %1 v příkazu není").arg(name));
    c.values.insert(name, value);
}

void ExecCommand()
{
    Command &c = command();
    Statement statement(c.text, c.markers, c.values);
    int rows = -1;
    if (!statement.call(true, [&rows](QSqlQuery &q) {
            rows = q.numRowsAffected();
            q = QSqlQuery();
        }))
        statement.refused();
    c.rowsAffected = rows;
}

QVariant ExecCommandValue()
{
    Command &c = command();
    Statement statement(c.text, c.markers, c.values);
    statement.query().setForwardOnly(true);
    int rows = -1;
    std::optional<QVariant> value;
    if (!statement.call(true, [&](QSqlQuery &q) {
            rows = q.numRowsAffected();
            if (q.next())
                value = q.value(0);
            q = QSqlQuery();
        }))
        statement.refused();
    c.rowsAffected = rows;
    if (!value)
        throw EDatabaseError(QStringLiteral("Příkaz nevrátil žádný řádek"));
    return *value;
}

QSqlQuery ExecCommandRecordset()
{
    Command &c = command();
    Statement statement(c.text, c.markers, c.values);
    // Not forward-only: QPSQL fetches a forward-only result row by row, and the next
    // statement on the connection (a lookup while the caller reads) would cut it off.
    if (!statement.call(true))
        statement.refused();
    return std::move(statement.query());
}

int CommandRowsAffected()
{
    return command().rowsAffected;
}

RepeatedCommand::RepeatedCommand(const QString &text)
    : m_text(text), m_markers(CommandMarkers(text)), m_query(PrepareQuery(text, m_markers, {}))
{
}

RepeatedCommand::~RepeatedCommand()
{
    Release(m_query);
}

void RepeatedCommand::setParam(const QString &name, const QVariant &value)
{
    if (!m_markers.contains(name))
        throw EDatabaseError(QStringLiteral("Parametr %1 v příkazu není").arg(name));
    m_query.bindValue(QLatin1Char(':') + name, CurrentServer()->dialect().bindValue(value));
}

void RepeatedCommand::exec()
{
    ExecQueryOrThrow(m_query, m_text);
    m_rowsAffected = m_query.numRowsAffected();
}
