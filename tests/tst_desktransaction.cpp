/*
 * Tests DeskTransaction on each engine row: a committed scope keeps its rows, an uncommitted or
 * failing scope rolls back, and commit after rollback throws. A helper thread with its own
 * connection runs the dialect's journal-lock statements, then reads the highest document number
 * plus one and inserts it. The main thread uses this to check that a second desk blocks until the
 * first desk's transaction ends. Another test runs database refusals through RunReported and
 * checks the shown warnings with ModalAnswers. The file-level helpers use the global
 * SetCommand/ExecCommand state, so they run inside whatever transaction is open.
 */
#include "core/DeskTransaction.h"
#include "core/RunReported.h"
#include "core/database/Errors.h"
#include "core/database/Commands.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"
#include "support/ModalAnswers.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

const QString InsertDocument = QStringLiteral(
    "INSERT INTO tab_pujcky (DOKLAD, OPERACE, ZAKAZNIK, UZIVATEL) VALUES (:DOKLAD, 1, 1, 1)");
// COALESCE makes an empty table give 1; with rows {1} the result is 2.
const QString NextDocument = QStringLiteral("SELECT COALESCE(MAX(DOKLAD),0)+1 FROM tab_pujcky");

// Only DOKLAD varies, so inserting a number that already exists is the refusal the tests expect to
// throw EDatabaseError.
void insertDocument(qint64 number)
{
    SetCommand(InsertDocument);
    SetCommandParam(QStringLiteral("DOKLAD"), number);
    ExecCommand();
}

// Sorted ascending so that QCOMPARE against a literal list does not depend on the order of
// inserts.
QList<qint64> documents()
{
    SetCommand(QStringLiteral("SELECT DOKLAD FROM tab_pujcky ORDER BY DOKLAD"));
    QSqlQuery q = ExecCommandRecordset();
    QList<qint64> numbers;
    while (q.next())
        numbers << q.value(0).toLongLong();
    return numbers;
}

// Another desk, in a thread with its own connection: it takes the journal lock as a lend
// does and writes the document "the highest plus one".
class OtherDesk : public QThread {
public:
    OtherDesk(const TestDatabase &db, const QStringList &lock) : m_db(db), m_lock(lock) {}
    // Blocks until run() returns, so the thread never outlives the test's TestDatabase, which m_db
    // refers to.
    ~OtherDesk() override { wait(); }

    // asking is set before the lock statements run, and locked only after all of them succeed. The
    // main thread polls both to see whether this desk is blocked.
    std::atomic<bool> asking{false};
    std::atomic<bool> locked{false};
    qint64 number = 0;
    QString error;

protected:
    // The inner scope drops the QSqlDatabase handle before removeDatabase, so the named connection
    // is no longer in use when it is removed.
    void run() override
    {
        const QString name = QStringLiteral("other-desk");
        {
            QSqlDatabase other = m_db.openOtherDesk(name);
            if (other.isOpen())
                writeNextDocument(other);
            else
                error = other.lastError().text();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    // Keeps the first failure's text so the main thread can require an empty error.
    bool exec(QSqlQuery &q, const QString &text)
    {
        if (q.exec(text))
            return true;
        error = q.lastError().text();
        return false;
    }

    // Any failure returns early, leaving number at 0 or error set. next.finish() releases the
    // SELECT before the INSERT on the same connection. The final commit ends this desk's work.
    void writeNextDocument(QSqlDatabase &other)
    {
        asking = true;
        for (const QString &statement : m_lock) {
            QSqlQuery q(other);
            if (!exec(q, statement))
                return;
        }
        locked = true;
        QSqlQuery next(other);
        if (!exec(next, NextDocument) || !next.next())
            return;
        number = next.value(0).toLongLong();
        next.finish();
        QSqlQuery insert(other);
        insert.prepare(InsertDocument);
        insert.bindValue(QStringLiteral(":DOKLAD"), number);
        if (!insert.exec())
            error = insert.lastError().text();
        else if (!other.commit())
            error = other.lastError().text();
    }

    const TestDatabase &m_db;
    QStringList m_lock;
};

} // namespace

class TestDeskTransaction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commitKeepsAndTheScopeRollsBack_data()
    {
        AddEngineFlagRows("journalLock", "plain", "journal-lock");
    }
    // Trace: 1 is committed; 2 is dropped when its scope ends; 3 is rolled back after the
    // duplicate 1 throws; 4 runs outside any transaction and stays. An empty transaction rolled
    // back then refuses commit, so the table ends as {1, 4}.
    void commitKeepsAndTheScopeRollsBack()
    {
        QFETCH(bool, journalLock);
        // A refused statement's query is freed only after the rollback.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unable to free statement")));
        OPEN_TEST_DATABASE(db);
        const auto lock = journalLock ? DeskTransaction::JournalLock : DeskTransaction::NoLock;
        {
            DeskTransaction tx(lock);
            insertDocument(1);
            tx.commit();
            QVERIFY(!tx.active());
        }
        {
            DeskTransaction tx(lock);
            insertDocument(2);
        }
        QCOMPARE(documents(), QList<qint64>{1});
        {
            DeskTransaction tx(lock);
            insertDocument(3);
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, insertDocument(1));
        }
        QCOMPARE(documents(), QList<qint64>{1});
        // The connection goes on, outside any transaction.
        insertDocument(4);
        {
            DeskTransaction tx(lock);
            tx.rollback();
            QVERIFY(!tx.active());
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, tx.commit());
        }
        QCOMPARE(documents(), (QList<qint64>{1, 4}));
    }

    // Two desks never both take "the highest plus one": the second waits for the lock
    // until the first commits or rolls back, and then reads what the first left.
    // A statement the database refuses, reported by a handler of the desk: the warning's
    // first line is Czech, the engine's own text comes second. The program's own refusals
    // keep their Czech text as the first line.
    void refusalReportedInCzech_data() { AddEngineRows(); }
    void refusalReportedInCzech()
    {
        OPEN_TEST_DATABASE(db);
        // One OK click is queued for each expected warning; pending() of 0 later shows both were
        // used.
        ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk")), ClickButton(QStringLiteral("ButtonOk"))});
        RunReported([] {
            // Expected to be refused as a duplicate, so the detail carries the engine's text:
            // UNIQUE on SQLite, duplicate key on the others.
            SetCommand(QStringLiteral("INSERT INTO tab_nosic (NOSIC) VALUES ('DVD')"));
            ExecCommand();
        });
        RunReported([] {
            SetCommand(QStringLiteral("SELECT NOSIC FROM tab_nosic WHERE ID_NOSIC=99"));
            // No row matches, so ExecCommandValue raises the program's own refusal, not an engine
            // error.
            ExecCommandValue();
        });
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.shown().size(), 2);
        QCOMPARE(answers.shown().at(0).text, QStringLiteral("Databáze ohlásila chybu..."));
        QVERIFY2(answers.shown().at(0).detail.contains(engine == Engine::SQLite ? QLatin1String("UNIQUE")
                                                                               : QLatin1String("duplicate key")),
                 qPrintable(answers.shown().at(0).detail));
        QCOMPARE(answers.shown().at(1).text, QStringLiteral("Příkaz nevrátil žádný řádek"));
    }

    void journalLockMakesTheOtherDeskWait_data() { AddEngineFlagRows("commit", "rollback", "commit"); }
    // Trace: document 1 exists, and this desk reads 2 under the lock and inserts it. On commit,
    // the other desk then reads 3, giving {1,2,3}. On rollback, it reads 2 and inserts that
    // itself, giving {1,2}.
    void journalLockMakesTheOtherDeskWait()
    {
        QFETCH(bool, commit);
        OPEN_TEST_DATABASE(db);
        insertDocument(1);
        OtherDesk other(db, CurrentServer()->dialect().journalLock());
        {
            DeskTransaction tx(DeskTransaction::JournalLock);
            SetCommand(NextDocument);
            const qint64 number = ExecCommandValue().toLongLong();
            QCOMPARE(number, 2);
            other.start();
            QTRY_VERIFY(other.asking);
            // The 300 ms grace period is what lets an unset locked count as evidence that the
            // other desk is blocked.
            QThread::msleep(300);
            QVERIFY2(!other.locked, "the other desk took the lock while this one held it");
            insertDocument(number);
            if (commit)
                tx.commit();
        }
        // Leaving the scope commits or rolls back, which releases the lock; the other desk gets up
        // to 10 s to finish.
        QVERIFY(other.wait(10000));
        QCOMPARE(other.error, QString());
        QCOMPARE(other.number, commit ? 3 : 2);
        QCOMPARE(documents(), commit ? (QList<qint64>{1, 2, 3}) : (QList<qint64>{1, 2}));
    }
};

QTEST_MAIN(TestDeskTransaction)
#include "tst_desktransaction.moc"
