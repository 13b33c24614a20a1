#pragma once
// What the benchmarks share: printing a figure, timing a piece of work and the median of
// such times, the process's memory, the large shop, and running a benchmark on each engine.
// SQLite always runs, in a temporary folder. PostgreSQL runs too when the test server's
// address is in the environment (VALMEDO_TEST_PG_HOST, VALMEDO_TEST_PG_PORT,
// VALMEDO_TEST_PG_PASSWORD, as scripts/test.sh sets them), on a database of the benchmark's
// own.

#include "core/database/Errors.h"
#include "core/database/SqlServer.h"
#include "reports/ReportPages.h" // TrimFreedMemory
#include "support/ProcessMemory.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The time of `work` in microseconds, and in milliseconds.
inline qint64 micro(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1000;
}

inline qint64 timed(const std::function<void()> &work)
{
    return micro(work) / 1000;
}

// The median of some times: of an even count, the upper of the middle two.
inline qint64 median(std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The process's resident memory in whole MB (-1 when unknown): now, or its peak since the
// last resetPeak().
inline qint64 residentMb()
{
    const qint64 kb = ResidentMemoryKb();
    return kb < 0 ? -1 : kb / 1024;
}

inline qint64 peakMb()
{
    const qint64 kb = PeakMemoryKb();
    return kb < 0 ? -1 : kb / 1024;
}

// Hands what the heap has freed back, and starts the peak memory again from now.
inline void resetPeak()
{
    TrimFreedMemory();
    ResetPeakMemory();
}

inline void exec(const QString &text)
{
    QSqlQuery q(CurrentConnection());
    if (!q.exec(text))
        throw EDatabaseError(q.lastError().text());
}

// The first value of a statement's first row, as a number.
inline qint64 count(const QString &text)
{
    QSqlQuery q(CurrentConnection());
    if (!q.exec(text) || !q.next())
        throw EDatabaseError(q.lastError().text());
    return q.value(0).toLongLong();
}

// Values kept as they are read, in blocks that are never moved once filled: a vector's
// doubling would move a large list's values some twenty times over, which no reader needs.
class FloorValues {
public:
    // Room for `count` values at once, when the whole result's size is known.
    void reserve(size_t count)
    {
        m_blocks.emplace_back();
        m_blocks.back().reserve(count);
    }
    template<typename... Args>
    void emplace_back(Args &&...args)
    {
        if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(BlockSize);
        }
        m_blocks.back().emplace_back(std::forward<Args>(args)...);
        ++m_size;
    }
    size_t size() const { return m_size; }

private:
    static constexpr size_t BlockSize = 256;
    std::vector<std::vector<QVariant>> m_blocks;
    size_t m_size = 0;
};

// The floor a list's read is measured against: the rows of a statement read the fastest way
// the engine's own library gives them, every value made what the program keeps (a number, a
// text in UTF-16, a timestamp as the server's text) and kept. SQLite: the statement stepped
// on the connection's handle; PostgreSQL: the whole result at once, its cells read in place.
// The values are handed back, to be freed outside a timing that the program's read also
// leaves its freeing out of.
inline FloorValues floorRead(const QString &text, const QVariantMap &parameters = {})
{
    FloorValues values;
    const QVariant handle = CurrentConnection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = text.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
            const int i = sqlite3_bind_parameter_index(stmt, (QLatin1Char(':') + it.key()).toUtf8().constData());
            if (it.value().metaType().id() == QMetaType::QString) {
                const QByteArray value = it.value().toString().toUtf8();
                sqlite3_bind_text(stmt, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt, i, it.value().toLongLong());
            }
        }
        const int columns = sqlite3_column_count(stmt);
        int step;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: values.emplace_back(qint64(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT: values.emplace_back(sqlite3_column_double(stmt, i)); break;
                case SQLITE_NULL: values.emplace_back(); break;
                default:
                    values.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                                          sqlite3_column_bytes(stmt, i)));
                }
            }
        }
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        return values;
    }
    PGconn *conn = *static_cast<PGconn *const *>(handle.constData());
    // The markers become $1, $2 ... with their values as text.
    QString numbered = text;
    QList<QByteArray> texts;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        texts << it.value().toString().toUtf8();
        numbered.replace(QRegularExpression(QLatin1Char(':') + it.key() + QStringLiteral("\\b")),
                         QStringLiteral("$%1").arg(texts.size()));
    }
    std::vector<const char *> params;
    for (const QByteArray &t : texts)
        params.push_back(t.constData());
    PGresult *result = PQexecParams(conn, numbered.toUtf8().constData(), int(params.size()), nullptr,
                                    params.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const QString error = QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
        throw EDatabaseError(error);
    }
    const int rows = PQntuples(result), columns = PQnfields(result);
    values.reserve(size_t(rows) * size_t(columns));
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < columns; ++i) {
            if (PQgetisnull(result, row, i)) {
                values.emplace_back();
                continue;
            }
            const char *cell = PQgetvalue(result, row, i);
            switch (PQftype(result, i)) {
            case 20: values.emplace_back(qint64(std::strtoll(cell, nullptr, 10))); break; // int8
            case 21:
            case 23: values.emplace_back(int(std::strtol(cell, nullptr, 10))); break; // int2, int4
            case 16: values.emplace_back(cell[0] == 't'); break;                         // bool
            case 700:
            case 701: values.emplace_back(std::strtod(cell, nullptr)); break; // float4, float8
            default: values.emplace_back(QString::fromUtf8(cell, PQgetlength(result, row, i)));
            }
        }
    }
    PQclear(result);
    return values;
}

// Runs `work` in one transaction on the program's connection.
inline void inTransaction(const std::function<void()> &work)
{
    QSqlDatabase db = CurrentConnection();
    if (!db.transaction())
        throw EDatabaseError(db.lastError().text());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw EDatabaseError(db.lastError().text());
}

// After a load, what the server's upkeep would do a minute later, beside the figures:
// PostgreSQL's autovacuum keeps the statistics and the visibility map of the filled tables
// (without them the planner takes a table for a small one, and an index cannot answer
// without the table; they are named, as the shop's role may not vacuum the catalogue);
// SQLite's log is written back into the file, as its checkpoint would do under a read.
inline void settle(bool sqlite)
{
    exec(sqlite ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")
                : QStringLiteral("VACUUM ANALYZE tab_zakaznik, tab_video, tab_pujcky, tab_pujckydetail"));
}

// The large shop of the benchmarks: 100 000 customers, 20 000 videos and 100 000 lend
// documents of 5 lines each (all returned), generated by the server itself: a numbers
// table of the engine's own making, then one INSERT … SELECT per table.
constexpr int Customers = 100000;
constexpr int Videos = 20000;
constexpr int Documents = 100000;
constexpr int LinesPerDocument = 5;

inline void fillLargeShop(bool sqlite)
{
    const QString numbers = sqlite
        ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ")
        : QString();
    auto series = [&](int count) {
        return sqlite ? QStringLiteral("FROM n") : QStringLiteral("FROM generate_series(1,%1) AS n(i)").arg(count);
    };
    auto with = [&](int count) { return sqlite ? numbers.arg(count) : QString(); };
    inTransaction([&] {
        exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,TELEFON,ADRESA1,ADRESA2,RC,OP,OMEZENI,PUJCKY,TEXT) ")
             + with(Customers)
             + QStringLiteral("SELECT i, 'Zákazník ' || i, '602000000', 'Dlouhá ' || i, '110 00 Praha', "
                              "'7001011234', 'AB123456', i % 4, i % 50, 'poznámka' ")
             + series(Customers));
        exec(QStringLiteral("INSERT INTO tab_video (VIDEO,TITUL,ZAMERENI,NOSIC,CENA,VYPUJCENA) ") + with(Videos)
             + QStringLiteral("SELECT i, 'Titul ' || i, 1, 2, 199.9, i % 30 ") + series(Videos));
        exec(QStringLiteral("INSERT INTO tab_pujcky (DOKLAD,OPERACE,ZAKAZNIK,UZIVATEL) ") + with(Documents)
             + QStringLiteral("SELECT i, 1, 1 + i % %1, 1 ").arg(Customers) + series(Documents));
        exec(QStringLiteral("INSERT INTO tab_pujckydetail (DOKLAD_PUJ,VIDEO,ZAKAZNIK,PUJCENA,ZDARMA,PUJCOVNE,VRATNE,ZALOHA,DNY) ")
             + with(Documents * LinesPerDocument)
             + QStringLiteral("SELECT 1 + (i - 1) / %1, 1 + i % %2, 1 + ((i - 1) / %1) % %3, 0, 0, 30, 10, 0, 1 ")
                   .arg(LinesPerDocument)
                   .arg(Videos)
                   .arg(Customers)
             + series(Documents * LinesPerDocument));
    });
    settle(sqlite);
}

// A small shop for the desks that lend at once: customers 1 to `customers` ("Zákazník 1"
// …, lending without restriction) and videos 1 to `videos` ("Titul 1" …, on DVD).
inline void fillSmallShop(int customers, int videos)
{
    for (int c = 1; c <= customers; ++c)
        exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,OMEZENI) VALUES (%1,'Zákazník %1',2)").arg(c));
    for (int v = 1; v <= videos; ++v)
        exec(QStringLiteral("INSERT INTO tab_video (VIDEO,TITUL,ZAMERENI,NOSIC) VALUES (%1,'Titul %1',1,2)").arg(v));
}

// The work on one engine: given the engine's name and whether it is SQLite, it fills
// a fresh program database and prints its figures.
using EngineWork = std::function<void(const QString &engine, bool sqlite)>;

// The server and "sa"'s password of the engine being run, for a benchmark that starts
// further desk processes on the same database.
struct EngineServer {
    QString serverName;
    QString password;
};
inline EngineServer &currentEngineServer()
{
    static EngineServer server;
    return server;
}

inline bool runOnEngine(const QString &engine, const QString &serverName, const QString &password, bool sqlite,
                        const EngineWork &work)
{
    currentEngineServer() = {serverName, password};
    SetCurrentServer(SqlServer::create(serverName));
    SqlServer *server = CurrentServer();
    const QString master = QString::fromLatin1(SqlServer::MasterDatabase);
    if (!sqlite) {
        if (!server->open(master, QStringLiteral("sa"), password)) {
            print(engine + QStringLiteral(": cannot connect: ") + server->errorText());
            return false;
        }
        server->dropDatabase();
        server->createDatabase();
    }
    if (!server->open(QString::fromLatin1(SqlServer::ProgramDatabase), QStringLiteral("sa"), password)) {
        print(engine + QStringLiteral(": cannot open the database: ") + server->errorText());
        return false;
    }
    work(engine, sqlite);
    if (!sqlite) {
        server->open(master, QStringLiteral("sa"), password);
        server->dropDatabase();
    }
    SetCurrentServer(nullptr);
    return true;
}

// The exit code of a benchmark's main(): `work` on PostgreSQL (when its server is
// given, in the database `pgDatabase`) and on SQLite.
inline int runOnEngines(const QString &pgDatabase, const EngineWork &work)
{
    bool ok = true;
    try {
        const QByteArray host = qgetenv("VALMEDO_TEST_PG_HOST");
        const QByteArray port = qgetenv("VALMEDO_TEST_PG_PORT");
        if (!host.isEmpty() && !port.isEmpty()) {
            SqlServer::setProgramDatabaseName(pgDatabase);
            ok = runOnEngine(QStringLiteral("PostgreSQL"),
                             QStringLiteral("%1:%2").arg(QString::fromUtf8(host), QString::fromUtf8(port)),
                             QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_PASSWORD")), false, work);
            SqlServer::setProgramDatabaseName(QString::fromLatin1(SqlServer::ProgramDatabase));
        }
        QTemporaryDir folder;
        ok = runOnEngine(QStringLiteral("SQLite"), folder.path() + QStringLiteral("/server"),
                         QStringLiteral("sa-bench"), true, work)
            && ok;
    } catch (const EDatabaseError &e) {
        print(QStringLiteral("failed: ") + e.message());
        return 1;
    }
    return ok ? 0 : 1;
}

} // namespace bench
