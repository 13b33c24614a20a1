// The walls around the free filter, each on its own: the filter's file dialogs refuse the
// program's own text files by their names, whatever they hold; on PostgreSQL the reader's
// transaction only reads, even where its role may write, and the server itself ends its
// statement at the time limit; and a restore takes the reader's session for this desk's own
// while the reader is still connected.
#include "catalogue/CustomerStore.h"
#include "catalogue/FilterRules.h"
#include "catalogue/FilterStore.h"
#include "catalogue/UFilter.h"
#include "core/RunGlobals.h"
#include "core/database/BrowseQuery.h"
#include "core/database/ClerkReader.h"
#include "core/database/Commands.h"
#include "core/database/Errors.h"
#include "core/database/PostgresServer.h"
#include "core/database/RowReader.h"
#include "core/database/SqlServer.h"
#include "support/ModalAnswers.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

// Presses a dialog button by keys, as the clerk does once Tab has brought him to it.
void press(QPushButton *button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

// The reader runs `text`; its rows are not looked at.
void readerRuns(const QString &text)
{
    CurrentServer()->clerkReader().run(text, [](RowReader &) {});
}

// The server's answer to the statement that holds `marker`, as its log keeps it ("ERROR:  ..."
// written with the statement); empty while the log has none.
QString serverAnswerTo(const QString &marker)
{
    QFile log(qEnvironmentVariable("VALMEDO_TEST_PG_DATA") + QStringLiteral("/../server.log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("no server log: %1").arg(log.errorString());
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
    static const QRegularExpression entry(QStringLiteral("^\\S+ \\S+ \\S+ (\\[\\d+\\]) (.*)$"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch statement = entry.match(lines.at(i));
        if (!statement.hasMatch() || !statement.captured(2).startsWith(QLatin1String("STATEMENT:"))
            || !lines.at(i).contains(marker))
            continue;
        const QRegularExpressionMatch answer = entry.match(lines.at(i - 1));
        if (answer.hasMatch() && answer.captured(1) == statement.captured(1))
            return answer.captured(2);
    }
    return {};
}

// Customers enough for a condition that joins them with themselves three times to run for
// minutes.
void addManyCustomers()
{
    Exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO) SELECT g, 'Z' || g FROM generate_series(1, 1500) g"));
}

// A connection of the test's own to the test server's `database` as `user` (the password is
// the one of all the server's roles), under `name`; the caller removes it.
QSqlDatabase openOnTestServer(const QString &name, const QString &database, const QString &user)
{
    const PgTestServer pg = *PgTestServerFromEnv();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(pg.host);
    db.setPort(pg.port);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(pg.password);
    db.open();
    return db;
}

// The sessions on the server that `condition` picks, seen anew (inside a transaction the
// server would show the sessions as they were at its first look).
int sessions(const QSqlDatabase &db, const QString &condition)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"))
            && q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE ") + condition) && q.next()
        ? q.value(0).toInt()
        : -1;
}

} // namespace

class TestFilterWalls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The form-state file, the log and a backup, each holding text a filter file may hold,
    // are refused by their names by "Otevřít..." and as the target of "Uložit...": a
    // warning naming the file, the memo and the file as they were. The same text under a
    // filter's name opens.
    void programTextFilesRefusedByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("form-state file") << "Valmedo4.ini" << QByteArray("[Login]\r\nEditServer_Text=(local)\r\n");
        QTest::newRow("log") << "Valmedo4.log" << QByteArray("13.12.2026 9:30:00 Přihlášení [sa] [Ok]\r\n");
        QTest::newRow("backup") << "Pondeli.bak" << QByteArray("WHERE ZAKAZNIK=1\r\n");
    }
    void programTextFilesRefusedByName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        OPEN_TEST_DATABASE_ON(db, Engine::SQLite);
        const QString dir = db.scratchDir();
        SetProgramDir(dir);
        QVERIFY(WriteBytes(dir + u'/' + name, bytes));
        QVERIFY(WriteBytes(dir + QStringLiteral("/Stejny.txt"), bytes));
        QCOMPARE(FilterBytesRefusal(bytes), QString());

        BrowseQuery customers;
        customers.setSql(CustomerListSql());
        customers.open();
        TFormFilter filter(customers, {});
        filter.show();
        const QString typed = QStringLiteral("WHERE ZAKAZNIK=2");
        QTest::keyClicks(filter.SQLMemo, typed);
        const std::pair<QPushButton *, QString> buttons[] = {
            {filter.ButtonOpen, QStringLiteral("Soubor filtru nelze otevřít...")},
            {filter.ButtonSave, QStringLiteral("Soubor filtru nelze uložit...")},
        };
        for (const auto &[button, warning] : buttons) {
            ModalAnswers answers({TypeFileName(name), ClickButton(QStringLiteral("ButtonOk"))});
            press(button);
            QVERIFY2(answers.pending() == 0, qPrintable(button->text() + QStringLiteral(" showed no warning")));
            QCOMPARE(answers.shown().value(1).text, warning);
            QVERIFY2(answers.shown().value(1).detail.startsWith(name), qPrintable(answers.shown().value(1).detail));
            QCOMPARE(filter.SQLMemo->toPlainText(), typed);
            QCOMPARE(ReadBytes(dir + u'/' + name), bytes);
        }
        ModalAnswers answers({TypeFileName(QStringLiteral("Stejny.txt"))});
        press(filter.ButtonOpen);
        QCOMPARE(ModalWindows(answers).size(), 1);
        QCOMPARE(filter.SQLMemo->toPlainText(), FilterFileText(bytes));
    }

    // The reader role given the right to insert into a table of the database (by the server's
    // superuser) still writes nothing: its transaction only reads.
    void readerTransactionOnlyReads()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::PostgreSQL);
        const PgTestServer pg = *PgTestServerFromEnv();
        QString error;
        QVERIFY2(ExecAsPgAdmin(pg, QStringLiteral("CREATE TABLE kladivo (X INTEGER)"), &error, db.databaseName()),
                 qPrintable(error));
        QVERIFY2(ExecAsPgAdmin(pg, QStringLiteral("GRANT SELECT, INSERT ON kladivo TO %1").arg(PostgresServer::readerRole()),
                               &error, db.databaseName()),
                 qPrintable(error));
        QCOMPARE(ValueOf(QStringLiteral("SELECT CASE WHEN has_table_privilege('%1', 'kladivo', 'INSERT') THEN 1 ELSE 0 END")
                             .arg(PostgresServer::readerRole())),
                 1);
        try {
            readerRuns(QStringLiteral("INSERT INTO kladivo VALUES (1) RETURNING X"));
            QFAIL("the reader inserted a row");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.message().contains(QLatin1String("read-only transaction")), qPrintable(e.message()));
        }
    }

    // A statement of the reader that runs past the time limit is ended by the server itself,
    // not only by the desk's own cancel a moment later: the server's answer to it says so.
    void readerTimeLimitOnTheServer()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::PostgreSQL);
        addManyCustomers();
        ClerkReader::setTimeLimitMs(1000);
        const auto limit = qScopeGuard([] { ClerkReader::setTimeLimitMs(0); });
        const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVERIFY_THROWS_EXCEPTION(EClerkStopped,
                                 readerRuns(QStringLiteral("SELECT COUNT(*) FROM tab_zakaznik a, tab_zakaznik b, "
                                                           "tab_zakaznik c WHERE a.JMENO || b.JMENO || c.JMENO = '%1'")
                                                .arg(marker)));
        QTRY_VERIFY_WITH_TIMEOUT(!serverAnswerTo(marker).isEmpty(), 10000);
        QCOMPARE(serverAnswerTo(marker), QStringLiteral("ERROR:  canceling statement due to statement timeout"));
    }

    // A session of the free filters' reader role connected to the database, as another
    // desk's filter keeps one, refuses a restore at once, as a desk's own session does
    // (the server does not show "sa" what kind of session another role's is).
    void restoreRefusedForAnotherDesksReader()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::PostgreSQL);
        const QString backup = db.scratchDir() + QStringLiteral("/filtr.bak");
        db.server()->backup(backup);
        const QString name = QStringLiteral("filterwalls-reader");
        const auto removed = qScopeGuard([&] { QSqlDatabase::removeDatabase(name); });
        {
            QSqlDatabase other = openOnTestServer(name, db.databaseName(), PostgresServer::readerRole());
            QVERIFY2(other.isOpen(), qPrintable(other.lastError().text()));
            QString refused = QStringLiteral("the restore went on");
            try {
                db.server()->restore(backup);
            } catch (const EDatabaseError &e) {
                refused = e.message();
            }
            QVERIFY2(refused.contains(QStringLiteral("používají jiná spojení (1)")), qPrintable(refused));
            other.close();
        }
    }

    // A restore while this desk's own free filter's reader is still connected (its session
    // held by the test until the restore has closed the database to new log-ins): the session
    // is the desk's own, so the restore goes on, and the filter reads the restored database.
    void restoreWithTheReaderConnected()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::PostgreSQL);
        Exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO) VALUES (1,'Novák'), (2,'Dvořák')"));
        const QString backup = db.scratchDir() + QStringLiteral("/filtr.bak");
        db.server()->backup(backup);
        BrowseQuery filtered;
        filtered.setSql(CustomerListSql());
        QVERIFY(ApplyFreeFilter(filtered, QStringLiteral("WHERE ZAKAZNIK=2\n")).applied);
        const qint64 reader = CurrentServer()->clerkReaderPid();
        QVERIFY(reader > 0);

        // The superuser holds the database's catalogue row, so that the restore, past its
        // check of the sessions, waits at closing the database to new log-ins. Meanwhile the
        // reader's session is seen still there, and then let go and seen gone.
        enum Hold { Pending, Holding, Failed };
        std::atomic<Hold> hold = Pending;
        std::atomic<bool> restored = false;
        QString held;
        std::thread superuser([&] {
            const QString name = QStringLiteral("filterwalls-superuser");
            {
                QSqlDatabase admin = openOnTestServer(name, QStringLiteral("postgres"), PgTestServerFromEnv()->admin);
                QSqlQuery q(admin);
                if (!admin.isOpen() || !q.exec(QStringLiteral("BEGIN"))
                    || !q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname='%1' FOR UPDATE")
                                   .arg(db.databaseName()))) {
                    held = admin.lastError().text() + q.lastError().text();
                    hold = Failed;
                    return;
                }
                hold = Holding;
                QDeadlineTimer deadline(60000);
                bool waits = false;
                const QString reading = QStringLiteral("pid=%1").arg(reader);
                while (!waits && !restored && !deadline.hasExpired()) {
                    waits = sessions(admin, QStringLiteral("wait_event_type='Lock' AND query LIKE 'ALTER DATABASE %1 %'")
                                                .arg(db.databaseName()))
                        > 0;
                    QThread::msleep(10);
                }
                held = !waits                          ? QStringLiteral("the restore never waited at closing the database")
                    : sessions(admin, reading) != 1 ? QStringLiteral("the reader's session was gone before")
                                                       : QStringLiteral("waited with the reader connected");
                ::kill(pid_t(reader), SIGCONT);
                deadline.setRemainingTime(30000);
                while (sessions(admin, reading) != 0 && !deadline.hasExpired())
                    QThread::msleep(10);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            QSqlDatabase::removeDatabase(name);
        });
        const auto letGo = qScopeGuard([&] {
            restored = true;
            if (superuser.joinable())
                superuser.join();
            ::kill(pid_t(reader), SIGCONT);
        });
        QTRY_VERIFY_WITH_TIMEOUT(hold != Pending, 30000);
        QVERIFY2(hold == Holding, qPrintable(held));
        // The reader's server process stops taking anything: its session stays while the
        // restore looks at the sessions, whatever the load.
        QCOMPARE(::kill(pid_t(reader), SIGSTOP), 0);
        QString refused;
        try {
            db.server()->restore(backup);
        } catch (const EDatabaseError &e) {
            refused = e.message();
        }
        restored = true;
        superuser.join();
        QCOMPARE(refused, QString());
        QCOMPARE(held, QStringLiteral("waited with the reader connected"));
        QVERIFY(ApplyFreeFilter(filtered, QStringLiteral("WHERE ZAKAZNIK=1\n")).applied);
        QCOMPARE(filtered.recordCount(), 1);
    }
};

QTEST_MAIN(TestFilterWalls)
#include "tst_filterwalls.moc"
