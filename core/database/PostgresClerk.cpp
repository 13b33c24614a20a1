#include "core/database/PostgresClerk.h"

#include "core/database/ClerkReader.h"
#include "core/database/DataSet.h"
#include "core/database/PgCells.h"
#include "core/database/PostgresSession.h"
#include "core/database/RowReader.h"

#include <QDate>
#include <QElapsedTimer>

#include <libpq-fe.h>
#include <poll.h>

#include <memory>

namespace {

constexpr const char *QueryCanceled = "57014";
// The desk stops a statement itself a moment after the server's own limit should have.
constexpr int OwnLimitSlackMs = 2000;

FieldKind kindOf(Oid type)
{
    switch (type) {
    case PgBool: return FieldKind::Boolean;
    case PgInt2:
    case PgInt4: return FieldKind::Integer;
    case PgInt8: return FieldKind::Int64;
    case PgFloat4:
    case PgFloat8: return FieldKind::Float;
    case PgNumeric: return FieldKind::Money;
    case PgDate:
    case PgTimestamp:
    case PgTimestampTz: return FieldKind::DateTime;
    default: return FieldKind::Text;
    }
}

// A result's rows as the driver would give them: numbers as numbers, NUMERIC as its
// decimal text (money read exactly), timestamps as their text (made dates and times when
// their cells are read), everything else as text.
class ResultRows : public RowReader {
public:
    explicit ResultRows(const PGresult *result) : m_result(result) {}

    QStringList names() const override
    {
        QStringList names;
        for (int i = 0; i < PQnfields(m_result); ++i)
            names << QString::fromUtf8(PQfname(m_result, i));
        return names;
    }

    QList<std::optional<FieldKind>> kinds() const override
    {
        QList<std::optional<FieldKind>> kinds;
        for (int i = 0; i < PQnfields(m_result); ++i)
            kinds << kindOf(PQftype(m_result, i));
        return kinds;
    }

    int readRows(const std::vector<bool> &dateTimes, const SqlDialect::ValueSink &store) override
    {
        const int rows = PQntuples(m_result);
        const int columns = PQnfields(m_result);
        std::vector<PgCell> cells;
        for (int i = 0; i < columns; ++i)
            cells.push_back(PgCellOf(PQftype(m_result, i), i < int(dateTimes.size()) && dateTimes[size_t(i)]));
        for (int row = 0; row < rows; ++row)
            for (int i = 0; i < columns; ++i)
                store(i, value(row, i, cells[size_t(i)]));
        return rows;
    }

private:
    // The common types as the program's list reads take them; of the others, numbers as
    // numbers, a date as a date and the rest (a timestamp with fractions too) as its text.
    QVariant value(int row, int column, PgCell cell) const
    {
        if (PQgetisnull(m_result, row, column))
            return QVariant(QMetaType::fromType<QString>());
        const char *text = PQgetvalue(m_result, row, column);
        const int length = PQgetlength(m_result, row, column);
        QVariant value = PgCellValue(cell, text, length);
        if (value.isValid())
            return value;
        switch (PQftype(m_result, column)) {
        case PgFloat4:
        case PgFloat8: return QVariant(QByteArray::fromRawData(text, length).toDouble());
        case PgDate: return QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
        default: return QVariant(QString::fromUtf8(text, length));
        }
    }

    const PGresult *m_result;
};

// A result, freed when it goes.
struct FreeResult {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, FreeResult>;

QString connectionText(const PGconn *conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

class PostgresClerk : public ClerkConnection {
public:
    explicit PostgresClerk(const PostgresClerkLogin &login) : m_login(login) {}
    ~PostgresClerk() override { close(); }

    bool isOpen() const override { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

    void open() override
    {
        close();
        QList<QByteArray> keys{"host", "port", "dbname", "user", "password", "application_name"};
        QList<QByteArray> values{m_login.host.toUtf8(), QByteArray::number(m_login.port), m_login.database.toUtf8(),
                                 m_login.role.toUtf8(), m_login.password.toUtf8(), "valmedo4 filtr"};
        for (const QString &option : DeskConnectOptions()) {
            keys << option.section(u'=', 0, 0).toLatin1();
            values << option.section(u'=', 1).toLatin1();
        }
        std::vector<const char *> k, v;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            k.push_back(keys.at(i).constData());
            v.push_back(values.at(i).constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
        m_conn = PQconnectdbParams(k.data(), v.data(), 0);
        if (PQstatus(m_conn) != CONNECTION_OK) {
            const QString why = connectionText(m_conn);
            close();
            throw EDatabaseError(QStringLiteral("Filtr se nemůže přihlásit k serveru jako %1: spusťte na serveru "
                                                "znovu scripts/shop-server.sh, který tuto roli pro čtení filtrů "
                                                "vytvoří (%2)")
                                     .arg(m_login.role, why));
        }
        try {
            SetDeskSession([this](const QString &statement) { return exec(statement); },
                           [this] { return connectionText(m_conn); });
        } catch (const EDatabaseError &) {
            close();
            throw;
        }
        m_serverPid = PQbackendPID(m_conn);
    }

    void run(const QString &text, int timeLimitMs, const std::atomic<bool> &stop,
             const std::function<void(RowReader &)> &read) override
    {
        // A connection the server dropped meanwhile (a restart) is opened again once,
        // before anything ran.
        if (!exec(QStringLiteral("BEGIN READ ONLY"))) {
            open();
            if (!exec(QStringLiteral("BEGIN READ ONLY")))
                throw lost();
        }
        // One process for the statement, so that the temporary-file limit, which bounds each
        // process, bounds the whole statement.
        if (!exec(QStringLiteral("SET LOCAL statement_timeout = %1; SET LOCAL max_parallel_workers_per_gather = 0")
                      .arg(timeLimitMs)))
            throw lost();
        Result result;
        bool cancelled = false;
        bool notRows = false;
        const bool sent = PQsendQueryParams(m_conn, text.toUtf8().constData(), 0, nullptr, nullptr, nullptr,
                                            nullptr, 0)
            == 1;
        if (sent)
            result = awaitResult(timeLimitMs + OwnLimitSlackMs, stop, &cancelled, &notRows);
        if (notRows) {
            // A copy or a command: the session, in the middle of it, goes with it.
            close();
            throw EDatabaseError(QStringLiteral("Filtr smí jen číst řádky"));
        }
        const QString error = sent ? QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed()
                                   : connectionText(m_conn);
        const bool good = sent && PQresultStatus(result.get()) == PGRES_TUPLES_OK;
        const bool canceled = result.get() && qstrcmp(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE), QueryCanceled) == 0;
        // Whatever the statement set, took or made goes with its transaction; what a session
        // keeps past one (prepared statements, cursors kept open, channels listened to, its
        // locks) is let go. The session's own settings stay, as DISCARD ALL would undo them.
        const bool ended = exec(QStringLiteral("ROLLBACK"))
            && exec(QStringLiteral("DEALLOCATE ALL; CLOSE ALL; UNLISTEN *; SELECT pg_advisory_unlock_all()"));
        if (!good) {
            if (canceled || cancelled)
                throw EClerkStopped(ClerkStoppedText(stop));
            if (!isOpen())
                throw lost();
            throw EDatabaseError(error.isEmpty() ? text : error);
        }
        ResultRows rows(result.get());
        read(rows);
        if (!ended)
            close(); // a lock it might keep goes with the session; opened again next time
    }

private:
    bool exec(const QString &statement)
    {
        Result r(PQexec(m_conn, statement.toUtf8().constData()));
        const ExecStatusType status = PQresultStatus(r.get());
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    EDatabaseError lost()
    {
        const QString why = connectionText(m_conn);
        close(); // opened again for the next statement
        return EDatabaseError(why.isEmpty() ? QStringLiteral("Spojení filtru se serverem bylo přerušeno") : why);
    }

    // The statement's result, looking every moment whether the clerk stopped it or its
    // time is up: then the server is asked to cancel it, and the cancelled result follows.
    // A result that is neither rows nor an error ends the wait at once (`notRows`).
    Result awaitResult(int limitMs, const std::atomic<bool> &stop, bool *cancelled, bool *notRows)
    {
        QElapsedTimer running;
        running.start();
        Result last;
        for (;;) {
            while (PQisBusy(m_conn)) {
                if (!*cancelled && (stop || running.elapsed() > limitMs)) {
                    if (PGcancel *cancel = PQgetCancel(m_conn)) {
                        char buffer[256];
                        PQcancel(cancel, buffer, sizeof buffer);
                        PQfreeCancel(cancel);
                    }
                    *cancelled = true;
                }
                pollfd fd{PQsocket(m_conn), POLLIN, 0};
                poll(&fd, 1, 50);
                if (!PQconsumeInput(m_conn))
                    return last;
            }
            PGresult *next = PQgetResult(m_conn);
            if (!next)
                return last;
            last.reset(next);
            const ExecStatusType status = PQresultStatus(next);
            if (status != PGRES_TUPLES_OK && status != PGRES_FATAL_ERROR && status != PGRES_NONFATAL_ERROR) {
                *notRows = true;
                return last;
            }
        }
    }

    void close()
    {
        if (m_conn)
            PQfinish(m_conn);
        m_conn = nullptr;
        m_serverPid = 0;
    }

    PostgresClerkLogin m_login;
    PGconn *m_conn = nullptr;
};

} // namespace

std::unique_ptr<ClerkConnection> MakePostgresClerk(const PostgresClerkLogin &login)
{
    return std::make_unique<PostgresClerk>(login);
}
