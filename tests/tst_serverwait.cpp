// A desk whose PostgreSQL server stops answering: the desk's own server process stopped
// (SIGSTOP) while a refresh reads, before a lend's commit and at its commit. The desk waits
// with its wait window, Esc gives the wait up with the Czech warning, and the lend is said to
// be not written, or perhaps written when its commit went out; once the process goes on the
// next action works and the journal agrees with the database. The program ends while the
// process is stopped, and skips its daily backup with a log line when the server does not
// answer at all. Every stopped process is resumed on every way out of a row. It runs alone:
// it stops the test server's own process too.
#include "catalogue/UCustomerPage.h"
#include "catalogue/UFilter.h"
#include "core/Log.h"
#include "core/UBackup.h"
#include "core/UValmedo.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Reconnect.h"
#include "core/database/ServerThread.h"
#include "core/database/SqlServer.h"
#include "rental/ULendPage.h"
#include "rental/ULendsPage.h"
#include "support/Clerk.h"
#include "support/DeskFixture.h"
#include "support/LendShop.h"
#include "support/ModalAnswers.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

const QString Lost = QStringLiteral("Spojení s databází bylo přerušeno...");
const QString LendFailed = QStringLiteral("Transakce půjčení skončila s chybou...");

struct WaitDesk : DeskFixture {
    explicit WaitDesk(RecordedDeskHooks *hooks = nullptr)
        : DeskFixture(Engine::PostgreSQL, AddSmallLendShop, hooks, [] { FormValmedo->setPageIndex(TFormValmedo::PageLend); })
    {
    }
};

QStringList Warnings(const ModalAnswers &answers)
{
    return ShownMessages(answers, "TFormWarning");
}

// The state letter of a process ("T" stopped), empty when there is none.
QString ProcessState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return QString::fromLatin1(line.mid(line.lastIndexOf(')') + 2, 1));
}

// A server process stopped as a hung server is, and resumed when this goes, however the row
// ends.
class StoppedProcess {
public:
    StoppedProcess() = default;
    ~StoppedProcess() { resume(); }
    StoppedProcess(const StoppedProcess &) = delete;
    StoppedProcess &operator=(const StoppedProcess &) = delete;

    // Stops the process and waits until it is.
    bool stop(qint64 pid)
    {
        m_pid = pid;
        if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
            return false;
        QElapsedTimer waited;
        waited.start();
        while (ProcessState(pid) != QLatin1String("T") && waited.elapsed() < 10000)
            QThread::msleep(5);
        return ProcessState(pid) == QLatin1String("T");
    }
    bool stopped() const { return m_pid > 0; }
    void resume()
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGCONT);
        m_pid = 0;
    }

private:
    qint64 m_pid = 0;
};

// Presses Esc as the clerk does once the desk waits for its server with the wait window up.
class EscWhileWaiting {
public:
    // The key is made here: an event made in another thread would make its keyboard there.
    explicit EscWhileWaiting(QObject *window)
        : m_key(new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)),
          m_thread([this, window] {
              while (!m_quit && !ServerWaitTakesEsc())
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (m_quit)
                  return;
              QCoreApplication::postEvent(window, m_key);
              m_pressed = true;
          })
    {
    }
    ~EscWhileWaiting()
    {
        finish();
        if (!m_pressed)
            delete m_key;
    }
    bool pressed()
    {
        finish();
        return m_pressed;
    }

private:
    void finish()
    {
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    QKeyEvent *m_key;
    std::atomic<bool> m_quit = false;
    std::atomic<bool> m_pressed = false;
    std::thread m_thread;
};

qint64 DeskServerProcess()
{
    return ValueOf(QStringLiteral("SELECT pg_backend_pid()"));
}

// Whether the server's process of that number has ended.
bool ProcessEnded(qint64 pid)
{
    const std::optional<PgTestServer> server = PgTestServerFromEnv();
    return server
        && ValueAsPgAdmin(*server, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid=%1").arg(pid)).toInt()
        == 0;
}

// The numbers of the documents the journal lists, and those the database holds.
QString JournalShown(TFormValmedo *window)
{
    QStringList documents;
    for (qint64 d : ListedNumbers(*window->lendsPage()->ADOQueryLends))
        documents << QString::number(d);
    return documents.join(u',');
}

QString JournalWritten()
{
    QStringList documents;
    const qint64 count = ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujcky"));
    for (qint64 d = 1; d <= count; ++d)
        documents << QString::number(d);
    return documents.join(u',');
}

// The test server's own process (the postmaster), from its data folder.
qint64 ServerProcess()
{
    QFile pidFile(QString::fromUtf8(qgetenv("VALMEDO_TEST_PG_DATA")) + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    return pidFile.readLine().trimmed().toLongLong();
}

// Closes the main window as Alt+V K does, "Ukončit program ?" answered "Ano".
void EndProgram(ModalAnswers &answers, WaitDesk &desk)
{
    answers.add(ClickButton(QStringLiteral("ButtonYes")));
    desk.desk->action(QStringLiteral("ActionClose"))->trigger();
}

enum class StoppedAt { Refresh, BeforeCommit, AtCommit, ReturnAtCommit };

} // namespace

Q_DECLARE_METATYPE(StoppedAt)

class TestServerWait : public QObject {
    Q_OBJECT
private slots:
    // The lines the database layer writes go to the desk's log, as start-up routes them.
    void init()
    {
        SqlServer::setLogSink([](const QString &line) {
            if (TLog *log = MainLog())
                log->AddLog(line);
        });
    }
    void cleanup()
    {
        SetStatementHook({});
        SqlServer::setLogSink({});
    }

    // The desk's server process stops while a refresh reads, before a lend's commit (its
    // first line on the way) and as its commit goes out. The desk waits with the wait window
    // up and Esc ends the wait at once with the Czech warning: the lend not written, or
    // perhaps written when its commit went out. The log says that the connection went. Once
    // the process goes on, the next action opens the connection again, the journal agrees
    // with the database, and a lend is written.
    void escEndsTheWait_data()
    {
        QTest::addColumn<StoppedAt>("at");
        QTest::addColumn<QStringList>("warnings");
        const QString gaveUp = Lost + QStringLiteral(" / ") + GaveUpWaitingText();
        QTest::newRow("refresh") << StoppedAt::Refresh << QStringList{gaveUp};
        QTest::newRow("before the commit")
            << StoppedAt::BeforeCommit << QStringList{LendFailed + QStringLiteral(" / Půjčení videa neproběhlo..."), gaveUp};
        QTest::newRow("at the commit")
            << StoppedAt::AtCommit
            << QStringList{LendFailed + QStringLiteral(" / Nelze zjistit, zda bylo půjčení zapsáno: ověřte to v deníku "
                                                       "dokladů."),
                           gaveUp};
        QTest::newRow("at a return's commit")
            << StoppedAt::ReturnAtCommit
            << QStringList{QStringLiteral("Transakce vracení skončila s chybou... / Nelze zjistit, zda bylo vrácení "
                                          "zapsáno: ověřte to v deníku dokladů."),
                           gaveUp};
    }
    void escEndsTheWait()
    {
        QFETCH(StoppedAt, at);
        QFETCH(QStringList, warnings);
        WaitDesk desk;
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        if (at == StoppedAt::ReturnAtCommit) {
            ModalAnswers lent;
            LendByKeys(lent, 1, {{1, 1}, {2, 1}}, false);
            QCOMPARE(lent.pending(), 0);
            QCOMPARE(Warnings(lent), QStringList());
        }
        const qint64 pid = DeskServerProcess();
        StoppedProcess process;
        QElapsedTimer took;
        EscWhileWaiting esc(desk.window());
        ModalAnswers answers;
        if (at == StoppedAt::Refresh) {
            QVERIFY(process.stop(pid));
            answers.add(ClickButton(QStringLiteral("ButtonOk")));
            took.start();
            RefreshDesk();
        } else {
            const QString statement = at == StoppedAt::BeforeCommit ? QStringLiteral("INSERT INTO tab_pujckydetail")
                                                                    : QStringLiteral("COMMIT");
            // The process stops as the statement goes out, whatever the machine's speed.
            SetStatementHook([&](const QString &text) {
                if (text.startsWith(statement) && !process.stopped() && process.stop(pid))
                    took.start();
            });
            const QList<Answer> warningsSeen{ClickButton(QStringLiteral("ButtonOk")),
                                             ClickButton(QStringLiteral("ButtonOk"))};
            if (at == StoppedAt::ReturnAtCommit)
                ReturnByKeys(answers, 1, true, false, nullptr, warningsSeen);
            else
                LendByKeys(answers, 1, {{1, 1}, {2, 1}}, false, nullptr, warningsSeen);
            SetStatementHook({});
            QVERIFY(process.stopped());
        }
        QVERIFY(esc.pressed());
        QVERIFY2(took.elapsed() < 15000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(Warnings(answers), warnings);
        QVERIFY(DeskLogTexts().contains(QStringLiteral("Spojení s databází bylo přerušeno: ") + GaveUpWaitingText()));

        process.resume();
        QTRY_VERIFY_WITH_TIMEOUT(ProcessEnded(pid), 20000);
        ModalAnswers next;
        RefreshDesk();
        QCOMPARE(Warnings(next), QStringList());
        QVERIFY(DeskLogTexts().contains(QStringLiteral("Spojení s databází bylo obnoveno")));
        QCOMPARE(JournalShown(desk.window()), JournalWritten());
        if (at == StoppedAt::BeforeCommit)
            QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujckydetail")), 0);

        LendByKeys(next, 2, {{3, 1}}, false);
        QCOMPARE(next.pending(), 0);
        QCOMPARE(Warnings(next), QStringList());
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujckydetail WHERE VIDEO=3")), 1);
        QCOMPARE(JournalShown(desk.window()), JournalWritten());
    }

    // The program ends while its server process is stopped, without a wait: nothing of the
    // closing waits for that process, and the daily backup is made on a connection of its
    // own.
    void programEndsWhileTheProcessIsStopped()
    {
        WaitDesk desk;
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        FormBackup->CheckBoxBackupDay->setChecked(true);
        TypeOver(FormBackup->EditBackupPathDay, desk.db.scratchDir());
        StoppedProcess process;
        QVERIFY(process.stop(DeskServerProcess()));
        ModalAnswers answers;
        QElapsedTimer took;
        took.start();
        EndProgram(answers, desk);
        QVERIFY2(took.elapsed() < 15000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(answers.pending(), 0);
        QVERIFY(!desk.window()->isVisible());
        QCOMPARE(DeskLogTexts().last(), QStringLiteral("Ukončování programu [Ok]"));
        QVERIFY(DeskLogTexts().at(DeskLogTexts().size() - 2).endsWith(QStringLiteral("[Ok]")));
    }

    // A connection given up while the server does not answer at all (its own process stopped
    // too): the program ends, its daily backup skipped with a log line that says why.
    void dailyBackupSkippedWhenTheServerDoesNotAnswer()
    {
        WaitDesk desk;
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        FormBackup->CheckBoxBackupDay->setChecked(true);
        TypeOver(FormBackup->EditBackupPathDay, desk.db.scratchDir());
        StoppedProcess server;
        StoppedProcess process;
        QVERIFY(process.stop(DeskServerProcess()));
        QVERIFY(server.stop(ServerProcess()));
        {
            EscWhileWaiting esc(desk.window());
            ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk"))});
            RefreshDesk();
            QVERIFY(esc.pressed());
            QCOMPARE(answers.pending(), 0);
        }
        ModalAnswers answers;
        QElapsedTimer took;
        took.start();
        EndProgram(answers, desk);
        QVERIFY2(took.elapsed() < 20000, qPrintable(QString::number(took.elapsed())));
        QVERIFY(!desk.window()->isVisible());
        const QStringList log = DeskLogTexts();
        QCOMPARE(log.last(), QStringLiteral("Ukončování programu [Ok]"));
        QVERIFY2(log.at(log.size() - 2).startsWith(QStringLiteral("Zálohování [Denní] [")), qPrintable(log.at(log.size() - 2)));
        QVERIFY2(log.at(log.size() - 2).contains(QStringLiteral("] neproběhlo: spojení s databází je přerušeno (")),
                 qPrintable(log.at(log.size() - 2)));
        QCOMPARE(QDir(desk.db.scratchDir()).entryList(QDir::Files), QStringList());
    }

    // A customer list filtered by the clerk's condition when the server restarts: Ctrl+R
    // while the server is down says that the connection went (not the filter's warning), and
    // the list keeps its condition; once the server is back, Ctrl+R reads the list again
    // under it.
    void freeFilterKeptOverARestart()
    {
        WaitDesk desk;
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        TCustomerPage *page = desk.window()->customerPage();
        const QString condition = QStringLiteral("WHERE tab_zakaznik.ZAKAZNIK = 2");
        {
            ModalAnswers answers({Fill(
                [&](QDialog *dialog) {
                    auto *filter = qobject_cast<TFormFilter *>(dialog);
                    filter->SQLMemo->selectAll();
                    QTest::keyClicks(filter->SQLMemo, condition);
                    QTest::mouseClick(filter->ButtonApply, Qt::LeftButton);
                },
                ClickButton(QStringLiteral("ButtonClose")))});
            ActivateDesk();
            KeyToDesk(Qt::Key_F5);
            QTest::mouseClick(page->ButtonCustomerFilter, Qt::LeftButton);
            QCOMPARE(answers.pending(), 0);
        }
        QCOMPARE(ListedNumbers(*page->ADOQueryCustomer), QList<qint64>{2});
        const QString where = page->ADOQueryCustomer->wherePart();

        QString error;
        PgTestServerOutage outage; // the server starts again however the row ends
        QVERIFY2(outage.stop(&error), qPrintable(error));
        {
            ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk"))});
            ActivateDesk();
            KeyToDesk(Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(answers.pending(), 0);
            const QStringList warnings = Warnings(answers);
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().startsWith(Lost + QStringLiteral(" / ")), qPrintable(warnings.first()));
        }
        QCOMPARE(page->ADOQueryCustomer->wherePart(), where);
        QVERIFY2(outage.start(&error), qPrintable(error));
        {
            ModalAnswers answers;
            KeyToDesk(Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(Warnings(answers), QStringList());
        }
        QCOMPARE(page->ADOQueryCustomer->wherePart(), where);
        QCOMPARE(ListedNumbers(*page->ADOQueryCustomer), QList<qint64>{2});
    }

    // The program's connection bounds how long what it sent may wait for the server's
    // acknowledgement: a cut network ends it within seconds.
    void connectionBoundsAWaitForTheNetwork()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::PostgreSQL);
        const QVariant handle = CurrentConnection().driver()->handle();
        QCOMPARE(handle.typeName(), "pg_conn*");
        PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
        int timeout = 0;
        socklen_t size = sizeof timeout;
        QCOMPARE(::getsockopt(PQsocket(connection), IPPROTO_TCP, TCP_USER_TIMEOUT, &timeout, &size), 0);
        QCOMPARE(timeout, 15000);
    }
};

QTEST_MAIN(TestServerWait)
#include "tst_serverwait.moc"
