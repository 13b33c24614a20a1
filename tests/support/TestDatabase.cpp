/*
 * Gives each test a fresh program database on a chosen engine and makes its server the current one
 * for the program's command routines. The constructor runs setUp and turns an EDatabaseError into
 * a not-ready state with its message. SQLite installs a server folder in the test's folder;
 * PostgreSQL drops and recreates the program database on the server the environment names.
 * SharedTestDatabase keeps one database across tests, remakes it only when the engine changes, and
 * runs its fill routine on each new one.
 */
#include "support/TestDatabase.h"

#include "core/database/Errors.h"
#include "core/database/EmbeddedServer.h"
#include "core/database/SqlServer.h"
#include "support/DesktopLocale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString programDatabaseName(Engine engine)
{
    // SQLite keeps the program's usual name, since its file sits under the test's own folder.
    if (engine == Engine::SQLite)
        return QString::fromLatin1(SqlServer::ProgramDatabase);
    // A program's run on another desktop locale may run beside its plain run.
    QString exe = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
    if (!TestDesktopLocale().isEmpty())
        exe += QLatin1Char('_') + TestDesktopLocale().toLower();
    // Any character outside a-z, 0-9 and _ becomes _: a program "tst-page" run on locale "cs_CZ"
    // gives "valmedo4_tst_page_cs_cz".
    exe.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("valmedo4_") + exe;
}
} // namespace

TestDatabase::TestDatabase(Engine engine) : m_engine(engine)
{
    try {
        m_ready = setUp();
    } catch (const EDatabaseError &e) {
        m_error = e.message();
        m_ready = false;
    }
}

bool TestDatabase::setUp()
{
    // Clearing first means that, if setUp fails, no server from an earlier test is left current.
    SetCurrentServer(nullptr);
    SqlServer::setProgramDatabaseName(programDatabaseName(m_engine));
    if (m_engine == Engine::SQLite) {
        if (!m_folder.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return false;
        }
        // The first "sa" connection installs the server folder with an empty database.
        m_serverName = m_folder.path() + QLatin1String("/server");
        m_password = QStringLiteral("sa-test");
        SetCurrentServer(SqlServer::create(m_serverName));
        if (!CurrentServer()->open(QString::fromLatin1(SqlServer::ProgramDatabase), user(), m_password)) {
            m_error = CurrentServer()->errorText();
            return false;
        }
        return true;
    }
    const auto pg = PgTestServerFromEnv();
    if (!pg) {
        m_error = QStringLiteral("no PostgreSQL test server: run the tests through scripts/test.sh");
        return false;
    }
    m_serverName = pg->serverName();
    m_password = pg->password;
    SetCurrentServer(SqlServer::create(m_serverName));
    SqlServer *s = CurrentServer();
    // The connection goes to the master database first, because PostgreSQL cannot drop the
    // database a session is connected to.
    if (!s->open(QString::fromLatin1(SqlServer::MasterDatabase), user(), m_password)) {
        m_error = s->errorText();
        return false;
    }
    // Dropping before creating throws away whatever an earlier run left under this name.
    s->dropDatabase();
    s->createDatabase();
    if (!s->open(QString::fromLatin1(SqlServer::ProgramDatabase), user(), m_password)) {
        m_error = s->errorText();
        return false;
    }
    return true;
}

TestDatabase::~TestDatabase()
{
    // Only a PostgreSQL database is dropped here; an empty server name means setUp never reached a
    // server.
    if (m_engine == Engine::PostgreSQL && !m_serverName.isEmpty()) {
        // Whatever the test left current, drop our database through a server of our own.
        SetCurrentServer(nullptr);
        auto s = SqlServer::create(m_serverName);
        if (s->open(QString::fromLatin1(SqlServer::MasterDatabase), user(), m_password)) {
            try {
                // A failed drop is swallowed so that the destructor never throws.
                s->dropDatabase();
            } catch (const EDatabaseError &) {
            }
        }
        s->close();
    }
    SetCurrentServer(nullptr);
}

QString TestDatabase::databaseName() const
{
    return SqlServer::programDatabaseName();
}

SqlServer *TestDatabase::server() const
{
    return CurrentServer();
}

QSqlDatabase TestDatabase::openOtherDesk(const QString &connectionName) const
{
    QSqlDatabase db;
    if (m_engine == Engine::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // It opens the same file the server uses: the server folder, then the database name, then
        // ".db".
        db.setDatabaseName(m_serverName + QLatin1Char('/') + databaseName() + QLatin1String(".db"));
        // A second connection waits up to 5000 ms for a lock the other desk holds instead of
        // failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        const auto pg = PgTestServerFromEnv();
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        // Without the environment's server, host and port are left empty, and the open then fails.
        db.setHostName(pg ? pg->host : QString());
        db.setPort(pg ? pg->port : 0);
        db.setDatabaseName(databaseName());
        db.setUserName(user());
        db.setPassword(m_password);
    }
    // The connection is prepared only when it opened; callers check isOpen on the result.
    if (db.open() && m_engine == Engine::SQLite)
        EmbeddedServer::prepareConnection(db);
    return db;
}

TestDatabase *SharedTestDatabase::open(Engine engine)
{
    // The same engine returns the existing database without filling it again, so rows written by
    // earlier tests remain.
    if (m_db && m_db->engine() == engine)
        return m_db.get();
    // The old database goes first, so its destructor drops the PostgreSQL database before a new
    // one of the same name is created.
    m_db.reset();
    auto db = std::make_unique<TestDatabase>(engine);
    if (!db->isReady()) {
        m_error = db->error();
        return nullptr;
    }
    // The fill runs while the new database's server is current, and before the database is kept,
    // so a fill that throws keeps nothing.
    m_fill();
    m_db = std::move(db);
    return m_db.get();
}
