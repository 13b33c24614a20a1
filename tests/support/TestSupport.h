#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

// The two database engines every database test runs on.
enum class Engine { SQLite, PostgreSQL };
Q_DECLARE_METATYPE(Engine)

// Adds the data column "engine" (Engine) with one row per engine: "sqlite", "postgres".
void AddEngineRows();
// Adds the data columns "engine" (Engine) and `flag` (bool) with two rows per engine, the
// flag false and true: "sqlite-<falseTag>", "sqlite-<trueTag>", "postgres-<falseTag>", ...
void AddEngineFlagRows(const char *flag, const char *falseTag, const char *trueTag);

// The private PostgreSQL server that scripts/test.sh starts, from the environment
// (VALMEDO_TEST_PG_HOST, VALMEDO_TEST_PG_PORT, VALMEDO_TEST_PG_PASSWORD). Its "sa" has the
// shop's rights only (LOGIN, CREATEDB, pg_checkpoint), as on a shop's server; the superuser
// VALMEDO_TEST_PG_ADMIN, with the same password, is for what only a test does (roles).
// A test that needs it and finds none must fail, never skip.
struct PgTestServer {
    QString host;
    int port = 0;
    QString password;
    QString admin;
    QString serverName() const { return QStringLiteral("%1:%2").arg(host).arg(port); }
};
std::optional<PgTestServer> PgTestServerFromEnv();

// Runs one statement on the test server's `database` as its superuser; false with the
// server's text in *error when it fails.
bool ExecAsPgAdmin(const PgTestServer &server, const QString &statement, QString *error = nullptr,
                   const QString &database = QStringLiteral("postgres"));
// The first value of a statement run as the superuser (what only it may see of the
// server: other roles' sessions); invalid when it fails.
QVariant ValueAsPgAdmin(const PgTestServer &server, const QString &statement);

// The test server gone for a while within one row: stop() stops it as a shutdown does (every
// session ended), start() starts it again with the options it had; each false with pg_ctl's
// output in *error. However the row ends (a failed check returns from it at once), the
// destructor starts a server it stopped again, so that one failure stays one: the test
// programs after it find the server. Every test's connections go with the server: a test
// that stops it runs alone (CTest's RUN_SERIAL).
class PgTestServerOutage {
public:
    PgTestServerOutage() = default;
    ~PgTestServerOutage();
    PgTestServerOutage(const PgTestServerOutage &) = delete;
    PgTestServerOutage &operator=(const PgTestServerOutage &) = delete;

    bool stop(QString *error = nullptr);
    bool start(QString *error = nullptr);

private:
    bool m_stopped = false;
    qint64 m_guardian = 0;
};
