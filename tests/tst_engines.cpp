/*
 * Tests the database layer on each engine: connecting to the master or the program database,
 * creating the program database over an existing one or where none exists, refused logins,
 * installing an embedded server in a folder, the file modes of the desk's own server folder,
 * backup and restore including damaged backups, maintenance calls, and the ordered steps run when
 * the database opens. Connection state is global. ConnectDatabase, CreateDatabase and UseDatabase
 * act on the current server, which ValueOf, Exec and CustomerRows then query.
 * SetCurrentServer(nullptr) clears it, so a later connection starts without one.
 */
#include "core/database/Commands.h"
#include "core/database/Database.h"
#include "core/database/Errors.h"
#include "core/Messages.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"
#include "support/ModalAnswers.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QWidget>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace {

// Connects with the test database's server, user and password to the server's master database.
// Creating and restoring the program database are run from there.
bool connectMaster(const TestDatabase &db)
{
    return ConnectDatabase(db.serverName(), SqlServer::MasterDatabase, TestDatabase::user(), db.password());
}

// Connects straight to the program database. In createWithoutDatabase this fails once that
// database has been dropped.
bool connectProgram(const TestDatabase &db)
{
    return ConnectDatabase(db.serverName(), SqlServer::ProgramDatabase, TestDatabase::user(), db.password());
}

// Returns a path's permission bits masked with 0777, or -1 when stat fails, as for a missing file.
// A file at rw-r--r-- gives 0644, which the callers print in octal as "644".
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestEngines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listServersStartsWithLocal()
    {
        // Listing servers always offers the embedded "(local)" first, even when no network server
        // answers.
        const QStringList servers = SqlServer::listServers();
        QVERIFY(!servers.isEmpty());
        QCOMPARE(servers.first(), QString("(local)"));
    }

    // Each row pairs a server name with whether it names an embedded server. "(local)" and a
    // folder path do; a bare host or host:port does not.
    void serverNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("embedded");
        QTest::newRow("local") << "(local)" << true;
        QTest::newRow("folder") << "/var/lib/valmedo" << true;
        QTest::newRow("host") << "server" << false;
        QTest::newRow("host and port") << "server:5433" << false;
    }
    void serverNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, embedded);
        auto s = SqlServer::create(name);
        QCOMPARE(s->serverName(), name);
        // The two kinds are told apart through the dialect. For an embedded server textOrder
        // changes the expression "X"; for a network server it returns it unchanged.
        QCOMPARE(s->dialect().textOrder("X") != "X", embedded);
    }

    void createOverExisting_data() { AddEngineRows(); }
    void createOverExisting()
    {
        OPEN_TEST_DATABASE(db);
        // A customer row is added so that recreating can be seen to start over: afterwards the
        // customer table counts 0, while tab_nosic holds the 5 rows a new database starts with.
        Exec("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (1, 'Novák')");
        QVERIFY(connectMaster(db));
        QVERIFY(CreateDatabase());
        QVERIFY(UseDatabase());
        QCOMPARE(CurrentServer()->currentDatabase(), QString(SqlServer::ProgramDatabase));
        QCOMPARE(ValueOf("SELECT COUNT(*) FROM tab_zakaznik"), 0);
        QCOMPARE(ValueOf("SELECT COUNT(*) FROM tab_nosic"), 5);
    }

    void createWithoutDatabase_data() { AddEngineRows(); }
    void createWithoutDatabase()
    {
        OPEN_TEST_DATABASE(db);
        QVERIFY(connectMaster(db));
        // The drop runs from master, so the program database is gone while the connection stays
        // open.
        CurrentServer()->dropDatabase();
        QVERIFY(!CurrentServer()->databaseExists());
        // Missing database: UseDatabase is content and stays on master.
        QVERIFY(UseDatabase());
        QCOMPARE(CurrentServer()->currentDatabase(), QString(SqlServer::MasterDatabase));
        QVERIFY(CurrentServer()->isOpen());
        // Connecting straight to it fails.
        QVERIFY(!connectProgram(db));
        QVERIFY(connectMaster(db));
        QVERIFY(CreateDatabase());
        QVERIFY(CurrentServer()->databaseExists());
        QVERIFY(UseDatabase());
        // The freshly created database comes with exactly one row in tab_uzivatel.
        QCOMPARE(ValueOf("SELECT COUNT(*) FROM tab_uzivatel"), 1);
    }

    void wrongPassword_data() { AddEngineRows(); }
    void wrongPassword()
    {
        OPEN_TEST_DATABASE(db);
        QVERIFY(connectProgram(db));
        QVERIFY(CurrentConnection().isOpen());
        // A second attempt closes the first connection, also when it fails; the wait
        // window was shown and is gone, the server's text is not shown.
        {
            SetWaitWindow({ShowProgress, HideProgress}); // the core's, as the main window hands it in
            ModalAnswers answers;
            QVERIFY(!ConnectDatabase(db.serverName(), SqlServer::ProgramDatabase, "sa", db.password() + "x"));
            QCOMPARE(answers.shown().size(), 1);
            // The wait message may arrive as the dialog's detail or as its text; either is
            // accepted.
            QCOMPARE(answers.shown().at(0).caption, QString(" Čekejte"));
            QVERIFY(answers.shown().at(0).detail == "Probíhá připojování..."
                    || answers.shown().at(0).text == "Probíhá připojování...");
            // After the failure no top-level window remains visible and no override cursor is left
            // set.
            for (QWidget *w : QApplication::topLevelWidgets())
                QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
            QVERIFY(!QApplication::overrideCursor());
        }
        // The failed attempt has closed the connection that was open before it.
        QVERIFY(!CurrentConnection().isOpen());
        QVERIFY(!ConnectDatabase(db.serverName(), SqlServer::ProgramDatabase, "sa", QString()));
        // A login that differs only in letter case is refused like an empty password.
        QVERIFY(!ConnectDatabase(db.serverName(), SqlServer::ProgramDatabase, "SA", db.password()));
        QVERIFY(connectProgram(db));
        QCOMPARE(ValueOf("SELECT COUNT(*) FROM tab_nosic"), 5);
    }

    void embeddedInstalledBySaOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/server";
        // Another login cannot install the server, nor an empty password.
        QVERIFY(!ConnectDatabase(folder, SqlServer::ProgramDatabase, "novak", "heslo"));
        QVERIFY(!ConnectDatabase(folder, SqlServer::ProgramDatabase, "sa", ""));
        // The refused attempts leave no folder behind, or only an empty one.
        QVERIFY(!QDir(folder).exists() || QDir(folder).isEmpty());
        // The first successful connection as sa installs the server with this password. From then
        // on another password or login is refused, while master stays reachable with the right
        // one.
        QVERIFY(ConnectDatabase(folder, SqlServer::ProgramDatabase, "sa", "tajne"));
        QCOMPARE(ValueOf("SELECT COUNT(*) FROM tab_nosic"), 5);
        QVERIFY(ConnectDatabase(folder, SqlServer::MasterDatabase, "sa", "tajne"));
        QVERIFY(!ConnectDatabase(folder, SqlServer::ProgramDatabase, "sa", "jine"));
        QVERIFY(!ConnectDatabase(folder, SqlServer::ProgramDatabase, "novak", "tajne"));
        // The hash, never the password, is stored.
        QFile master(folder + "/master.db");
        QVERIFY(master.open(QIODevice::ReadOnly));
        QVERIFY(!master.readAll().contains("tajne"));
        // Clears the current server before the temporary folder is removed at the end of the
        // scope.
        SetCurrentServer(nullptr);
    }

    // The desk's own server folder is its account's alone, an existing one tightened as it
    // is opened: its databases hold the users' passwords. A folder named as the server, which
    // other accounts' desks may share, stays as its owner set it.
    void deskFolderPrivate()
    {
        QTemporaryDir home;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // XDG_DATA_HOME is pointed at a temporary folder, so the desk's own server lands there.
        // The scope guard restores the old value even when a QVERIFY returns early.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const auto back = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/server";
        QTemporaryDir shared;
        const QString named = shared.path() + "/server";
        // Lists the folder's mode first, then each file with its mode, sorted by name, all in
        // octal.
        const auto modes = [](const QString &folder) {
            QStringList out{QString::number(modeOf(folder), 8)};
            for (const QString &file : QDir(folder).entryList(QDir::Files, QDir::Name))
                out << file + ' ' + QString::number(modeOf(folder + '/' + file), 8);
            return out;
        };
        // Sets the folder to 755 and its files to 644. The next opening then has to tighten them
        // again.
        const auto loosen = [](const QString &folder) {
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            for (const QString &file : QDir(folder).entryList(QDir::Files))
                QVERIFY(::chmod(QFile::encodeName(folder + '/' + file).constData(), 0644) == 0);
        };
        const QString database = SqlServer::programDatabaseName() + ".db";
        // The folder is 700 and every file 600, including the .lock and .owner files beside the
        // database.
        const QStringList privately{"700", "master.db 600", database + " 600", database + ".lock 600",
                                    database + ".owner 600"};
        // The first pass creates the folder and the second opens the loosened one. Both must end
        // private.
        for (int opening = 0; opening < 2; ++opening) {
            QVERIFY(ConnectDatabase("(local)", SqlServer::ProgramDatabase, "sa", "tajne"));
            SetCurrentServer(nullptr);
            QCOMPARE(modes(own), privately);
            loosen(own);
        }
        // A folder given by name is created, loosened and opened again. It must keep the 755 and
        // 644 modes set on it.
        QVERIFY(ConnectDatabase(named, SqlServer::ProgramDatabase, "sa", "tajne"));
        SetCurrentServer(nullptr);
        loosen(named);
        QVERIFY(ConnectDatabase(named, SqlServer::ProgramDatabase, "sa", "tajne"));
        SetCurrentServer(nullptr);
        QCOMPARE(modes(named), (QStringList{"755", "master.db 644", database + " 644", database + ".lock 644",
                                              database + ".owner 644"}));
    }

    void postgresOtherLogin()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::PostgreSQL);
        // The shop's "sa" may not make roles: the test server's superuser makes this one.
        const auto server = PgTestServerFromEnv();
        QVERIFY(server);
        QString error;
        // The program's own connection cannot create a role, so the test server's admin connection
        // makes it instead.
        QVERIFY(!QSqlQuery(CurrentConnection()).exec("CREATE ROLE novak LOGIN PASSWORD 'heslo'"));
        // A role left from an earlier run is dropped first; otherwise CREATE ROLE would fail.
        QVERIFY2(ExecAsPgAdmin(*server, "DROP ROLE IF EXISTS novak", &error), qPrintable(error));
        QVERIFY2(ExecAsPgAdmin(*server, "CREATE ROLE novak LOGIN PASSWORD 'heslo'", &error),
                 qPrintable(error));
        // The new login can reach master; the same login with another password is refused.
        QVERIFY(ConnectDatabase(db.serverName(), SqlServer::MasterDatabase, "novak", "heslo"));
        QVERIFY(!ConnectDatabase(db.serverName(), SqlServer::MasterDatabase, "novak", "jine"));
        QVERIFY(connectProgram(db));
        QVERIFY2(ExecAsPgAdmin(*server, "DROP ROLE novak", &error), qPrintable(error));
    }

    void backupRestore_data() { AddEngineRows(); }
    void backupRestore()
    {
        OPEN_TEST_DATABASE(db);
        Exec("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (1, 'Novák')");
        Exec("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (2, 'Čapek')");
        // Snapshot of the customer rows at backup time, compared after each restore.
        const QString saved = CustomerRows();
        const QString path = db.scratchDir() + "/Backup.bak";
        QVERIFY(WriteBytes(path, "an older backup")); // replaced whole
        CurrentServer()->backup(path);
        QVERIFY(CurrentServer()->verifyBackup(path));
        // After the backup one row is deleted and another added. The restore must bring back the
        // snapshot exactly.
        Exec("DELETE FROM tab_zakaznik WHERE ZAKAZNIK=1");
        Exec("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (3, 'Dvořák')");
        // The restore runs at start-up on master.
        QVERIFY(connectMaster(db));
        CurrentServer()->restore(path);
        QVERIFY(UseDatabase());
        QCOMPARE(CustomerRows(), saved);
        QCOMPARE(ValueOf("SELECT COUNT(*) FROM tab_nosic"), 5);
        // Restoring while on the program's database reconnects to the restored one.
        Exec("DELETE FROM tab_zakaznik");
        CurrentServer()->restore(path);
        QCOMPARE(CustomerRows(), saved);
        QCOMPARE(QDir(db.scratchDir()).entryList(QDir::Files), QStringList{"Backup.bak"});
    }

    void badBackups_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kind");
        // Five kinds of bad file for each of the two engines gives ten rows.
        for (const char *kind : {"missing", "empty", "damaged", "truncated", "foreign"}) {
            QTest::newRow(qPrintable(QString("sqlite %1").arg(kind))) << Engine::SQLite << QString(kind);
            QTest::newRow(qPrintable(QString("postgres %1").arg(kind))) << Engine::PostgreSQL << QString(kind);
        }
    }
    void badBackups()
    {
        QFETCH(QString, kind);
        OPEN_TEST_DATABASE(db);
        Exec("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (7, 'Novák')");
        const QString good = db.scratchDir() + "/good.bak";
        CurrentServer()->backup(good);
        // The good backup is the source from which WriteBadBackup derives the bad file of the
        // given kind.
        QVERIFY(!ReadBytes(good).isEmpty());
        const QString path = db.scratchDir() + "/bad.bak";
        QVERIFY(WriteBadBackup(engine, kind, good, path));
        QString why;
        // Verification refuses the file and gives a non-empty reason.
        QVERIFY(!CurrentServer()->verifyBackup(path, &why));
        QVERIFY(!why.isEmpty());
        // The restore is tried first on the program database, then on master. Each attempt throws
        // EDatabaseError and leaves the single customer row inserted earlier in place.
        for (bool onMaster : {false, true}) {
            if (onMaster)
                QVERIFY(connectMaster(db));
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, CurrentServer()->restore(path));
            QVERIFY(UseDatabase());
            QCOMPARE(CustomerRows(), QString("7=Novák"));
        }
    }

    void maintenance_data() { AddEngineRows(); }
    void maintenance()
    {
        OPEN_TEST_DATABASE(db);
        // Fifty customer rows give the reindex and the log truncation some data to work on.
        for (int i = 1; i <= 50; ++i)
            Exec(QString("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (%1, 'Zákazník %1')").arg(i));
        QVERIFY(ReindexDatabase());
        QVERIFY(TruncateTransLog());
        const FileStats stats = CurrentServer()->fileStats();
        QVERIFY(stats.used > 0);
        // The file statistics must show data used and at least as much space allocated.
        QVERIFY(stats.allocated >= stats.used);
        QCOMPARE(ValueOf("SELECT COUNT(*) FROM tab_zakaznik"), 50);
        // On master there is no program database to work on: false, not a crash.
        QVERIFY(connectMaster(db));
        QVERIFY(!ReindexDatabase());
        QVERIFY(!TruncateTransLog());
        QVERIFY(UseDatabase());
        QVERIFY(ReindexDatabase());
    }

    void openSteps()
    {
        ClearOpenSteps();
        QStringList ran;
        // Steps run in ascending order of their number, whatever the order of registration: 10,
        // 30, 70 gives customers, videos, journal.
        RegisterOpenStep(70, [&] { ran << "journal"; return true; });
        RegisterOpenStep(10, [&] { ran << "customers"; return true; });
        RegisterOpenStep(30, [&] { ran << "videos"; return true; });
        QVERIFY(OpenDatabase());
        QCOMPARE(ran, (QStringList{"customers", "videos", "journal"}));
        ran.clear();
        // A step at 20 that throws makes OpenDatabase return false instead of passing the
        // exception on. Only the step at 10 has run by then.
        RegisterOpenStep(20, [&]() -> bool { throw EDatabaseError("lost"); });
        QVERIFY(!OpenDatabase());
        QCOMPARE(ran, QStringList{"customers"});
        // The registered steps capture the local list by reference, so they are cleared before it
        // goes out of scope.
        ClearOpenSteps();
    }
};

QTEST_MAIN(TestEngines)
#include "tst_engines.moc"
