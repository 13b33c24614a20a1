/*
 * Supports the tests' engine data rows and the PostgreSQL test server that scripts/test.sh
 * describes through environment variables. The admin helpers open a short-lived superuser
 * connection under one fixed name, run one piece of work on it and remove it. PgTestServerOutage
 * stops the server with pg_ctl and starts it again in start() or in its destructor. A detached
 * shell covers a test process that dies before either of those runs.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <utility>

#include <csignal>

void AddEngineRows()
{
    // Each data row carries the engine in the column the test fetches as "engine".
    QTest::addColumn<Engine>("engine");
    QTest::newRow("sqlite") << Engine::SQLite;
    QTest::newRow("postgres") << Engine::PostgreSQL;
}

void AddEngineFlagRows(const char *flag, const char *falseTag, const char *trueTag)
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>(flag);
    const std::pair<const char *, Engine> engines[] = {{"sqlite", Engine::SQLite},
                                                       {"postgres", Engine::PostgreSQL}};
    for (const auto &[name, engine] : engines) {
        // With tags "off" and "on" this gives four rows: sqlite-off, sqlite-on, postgres-off and
        // postgres-on.
        QTest::addRow("%s-%s", name, falseTag) << engine << false;
        QTest::addRow("%s-%s", name, trueTag) << engine << true;
    }
}

std::optional<PgTestServer> PgTestServerFromEnv()
{
    const QByteArray host = qgetenv("VALMEDO_TEST_PG_HOST");
    const QByteArray port = qgetenv("VALMEDO_TEST_PG_PORT");
    // Host and port are both required; the password and admin name may be empty.
    if (host.isEmpty() || port.isEmpty())
        return std::nullopt;
    PgTestServer s;
    s.host = QString::fromUtf8(host);
    // Port text that is not a number becomes 0.
    s.port = port.toInt();
    s.password = QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_PASSWORD"));
    s.admin = QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_ADMIN"));
    return s;
}

namespace {

// Runs `work` on a connection of the test server's superuser to `database`; false with the
// reason in *error when the connection does not open.
bool asPgAdmin(const PgTestServer &server, const QString &database, QString *error,
               const std::function<bool(QSqlQuery &)> &work)
{
    // One fixed name serves every call, since the connection is removed before the function
    // returns.
    const QString name = QStringLiteral("valmedo-test-admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(database);
        db.setUserName(server.admin);
        db.setPassword(server.password);
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            ok = work(query);
        }
    }
    // The connection is removed on both paths, whether or not it opened.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool ExecAsPgAdmin(const PgTestServer &server, const QString &statement, QString *error, const QString &database)
{
    return asPgAdmin(server, database, error, [&](QSqlQuery &query) {
        const bool ok = query.exec(statement);
        if (!ok && error)
            *error = query.lastError().text();
        return ok;
    });
}

QVariant ValueAsPgAdmin(const PgTestServer &server, const QString &statement)
{
    QVariant value;
    // It connects to the "postgres" database and reports success whatever happens, so a failed
    // statement or an empty result leaves the value invalid.
    asPgAdmin(server, QStringLiteral("postgres"), nullptr, [&](QSqlQuery &query) {
        if (query.exec(statement) && query.next())
            value = query.value(0);
        return true;
    });
    return value;
}

namespace {

// pg_ctl of the test server with `arguments`, as the user the server runs as; empty when
// the test does not run under scripts/test.sh.
QStringList PgCtlCommand(const QStringList &arguments)
{
    QStringList command = QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_RUNAS")).split(u' ', Qt::SkipEmptyParts);
    command << QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_CTL")) << QStringLiteral("-D")
            << QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_DATA")) << QStringLiteral("-w") << arguments;
    // RUNAS is split on spaces and may add several words or none. Any other empty variable leaves
    // an empty string in the list, and then the whole command is empty.
    return command.contains(QString()) ? QStringList() : command;
}

QStringList PgCtlStart()
{
    const QString data = QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_DATA"));
    // The log goes beside the data folder; empty options also empty the command.
    return PgCtlCommand({QStringLiteral("-l"), data + QStringLiteral("/../server.log"), QStringLiteral("-o"),
                         QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_OPTIONS")), QStringLiteral("start")});
}

bool RunPgCtl(QStringList command, QString *error)
{
    if (command.isEmpty()) {
        if (error)
            *error = QStringLiteral("no pg_ctl of the test server: run the tests through scripts/test.sh");
        return false;
    }
    QProcess pgCtl;
    pgCtl.setProcessChannelMode(QProcess::MergedChannels);
    // The first word runs and the rest are its arguments, so with a RUNAS prefix pg_ctl becomes an
    // argument of the prefix's first word.
    pgCtl.start(command.takeFirst(), command);
    // It waits up to 60 seconds; a time-out, a crash or a non-zero exit fails and returns the
    // merged output as the error.
    const bool ok = pgCtl.waitForFinished(60000) && pgCtl.exitStatus() == QProcess::NormalExit
        && pgCtl.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(pgCtl.readAll());
    return ok;
}

} // namespace

PgTestServerOutage::~PgTestServerOutage()
{
    QString error;
    // The server is restarted only when stop() ran and no later start() succeeded.
    if (m_stopped && !start(&error))
        qWarning("The PostgreSQL test server does not start again: %s", qPrintable(error));
}

bool PgTestServerOutage::stop(QString *error)
{
    // Counted as stopped before pg_ctl runs: a stop that fails half-way still gets a start.
    m_stopped = true;
    // A test program that dies (a crash, CTest's time-out) runs no destructor: a shell of
    // its own waits for it to end and then starts the server; start() ends that shell.
    if (m_guardian == 0 && !PgCtlStart().isEmpty()) {
        // Only one guardian is made per outage, however often stop() is called, and none when no
        // start command can be built.
        QProcess guardian;
        guardian.setProgram(QStringLiteral("/bin/sh"));
        // The shell gets this process's pid as $0 and the start command as $@. It polls with kill
        // -0 every 0.2 seconds until the pid is gone, then replaces itself with pg_ctl start.
        guardian.setArguments(QStringList{QStringLiteral("-c"),
                                          QStringLiteral("while kill -0 \"$0\" 2>/dev/null; do sleep 0.2; done; "
                                                         "exec \"$@\" >/dev/null 2>&1"),
                                          QString::number(QCoreApplication::applicationPid())}
                              + PgCtlStart());
        guardian.setStandardOutputFile(QProcess::nullDevice());
        guardian.setStandardErrorFile(QProcess::nullDevice());
        // Started detached, the shell outlives this process; its pid is kept so that start() can
        // end it.
        guardian.startDetached(&m_guardian);
    }
    return RunPgCtl(PgCtlCommand({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")}), error);
}

bool PgTestServerOutage::start(QString *error)
{
    if (!RunPgCtl(PgCtlStart(), error))
        return false;
    // When start fails, m_stopped stays true and the guardian keeps running, so the server still
    // starts once the test program ends.
    m_stopped = false;
    // The guardian is ended so that it cannot start the server a second time after this process
    // ends.
    if (m_guardian > 0)
        ::kill(pid_t(m_guardian), SIGTERM);
    m_guardian = 0;
    return true;
}
