// The desk's connection lost under a running desk and opened again by its next action: a
// PostgreSQL session ended in the middle of a lend, the test server stopped and started
// again. The lend cut is not written and the desk says why in Czech; the next lend is written
// and the lists show it, without a new log-in. (An embedded database file taken away:
// tst_databasefile.) It runs alone: the other tests' connections would go with the stopped
// server, which every row that stops it starts again however it ends.
#include "catalogue/UCustomerFind.h"
#include "catalogue/UCustomerPage.h"
#include "core/Log.h"
#include "core/RunGlobals.h"
#include "core/UValmedo.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/Errors.h"
#include "core/database/SqlServer.h"
#include "rental/LendBasket.h"
#include "rental/LendStore.h"
#include "rental/URecapitulationLend.h"
#include "core/controls/Int64Edit.h"
#include "rental/ULend.h"
#include "rental/ULendPage.h"
#include "rental/ULendsPage.h"
#include "support/Clerk.h"
#include "support/DeskFixture.h"
#include "support/LendShop.h"
#include "support/ModalAnswers.h"
#include "support/TestCommands.h"
#include "support/DeskAnswers.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QToolButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Lost = QStringLiteral("Spojení s databází bylo přerušeno...");
const QString LendFailed = QStringLiteral("Transakce půjčení skončila s chybou...");

Answer WarningSeen()
{
    return ClickButton(QStringLiteral("ButtonOk"));
}

struct ReconnectDesk : DeskFixture {
    explicit ReconnectDesk(Engine engine, RecordedDeskHooks *hooks)
        : DeskFixture(engine, AddSmallLendShop, hooks, [] { FormValmedo->setPageIndex(TFormValmedo::PageLend); })
    {
    }
};

// The warnings shown, each as "text / detail".
QStringList Warnings(const ModalAnswers &answers)
{
    return ShownMessages(answers, "TFormWarning");
}

// The numbers of the documents the journal lists.
QString JournalShown(TFormValmedo *window)
{
    QStringList documents;
    for (qint64 d : ListedNumbers(*window->lendsPage()->ADOQueryLends))
        documents << QString::number(d);
    return documents.join(u',');
}

// A lend of `videos` to customer 1 as the lend page writes it, with nothing shown.
LendWriteResult Lend(const QList<qint64> &videos, const LendWriteProgress &progress = {})
{
    QList<LendDocumentLine> lines;
    for (qint64 video : videos) {
        LendDocumentLine line;
        line.video = video;
        line.fee = Money::fromCrowns(30);
        line.due = QDate::currentDate().addDays(1);
        line.days = 1;
        lines << line;
    }
    return WriteLendDocument(1, lines, progress);
}

} // namespace


class TestReconnect : public QObject {
    Q_OBJECT
private slots:
    // The server ends the desk's session while a lend writes its second line: the lend is
    // reported not written and is not there, the desk says that the connection was cut
    // (the server's text on the second line) and opens it again by itself; the next lend
    // is written and the journal shows it.
    void sessionEndedInTheMiddleOfALend()
    {
        RecordedDeskHooks hooks;
        ReconnectDesk desk(Engine::PostgreSQL, &hooks);
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        const QString before = LendTables();
        {
            // The server's own hand: the session ends as its line of video 2 goes in.
            QSqlQuery q(CurrentConnection());
            QVERIFY2(q.exec(QStringLiteral(
                         "CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "IF NEW.VIDEO = 2 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
                         "RETURN NEW; END $$")),
                     qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT ON tab_pujckydetail "
                                          "FOR EACH ROW EXECUTE FUNCTION end_session()")));
        }
        {
            ModalAnswers answers;
            LendByKeys(answers, 1, {{1, 1}, {2, 1}}, false, nullptr, {WarningSeen(), WarningSeen()});
            QCOMPARE(answers.pending(), 0);
            const QStringList warnings = Warnings(answers);
            QCOMPARE(warnings.size(), 2);
            QCOMPARE(warnings.at(0), LendFailed + QStringLiteral(" / Půjčení videa neproběhlo..."));
            QVERIFY2(warnings.at(1).startsWith(Lost + QStringLiteral(" / FATAL: terminating connection")),
                     qPrintable(warnings.at(1)));
        }
        QCOMPARE(LendTables(), before);
        QVERIFY(DeskLogTexts().last().startsWith(QStringLiteral("Transakce [Půjčení]")));
        QVERIFY(DeskLogTexts().last().endsWith(QStringLiteral("[Error]")));

        QVERIFY(QSqlQuery(CurrentConnection()).exec(QStringLiteral("DROP TRIGGER end_session ON tab_pujckydetail")));
        ModalAnswers answers;
        LendByKeys(answers, 1, {{1, 1}, {2, 1}}, false);
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(Warnings(answers), QStringList());
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujckydetail WHERE DOKLAD_PUJ=1")), 2);
        QCOMPARE(JournalShown(desk.window()), QStringLiteral("1"));
        QCOMPARE(hooks.journal, QList<QVariant>({QVariant(qint64(1))}));
    }

    // A search window open when the desk's connection is opened anew reads its list again,
    // staying on its row, as the desk's own lists do.
    void findWindowReadsAgain()
    {
        ReconnectDesk desk(Engine::SQLite, nullptr);
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        TFormCustomerFind find(desk.window());
        find.OpenOn(2);
        Exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (3, 'Dvořák')"));
        desk.window()->desk()->announce(DeskSubject::Reread);
        QCOMPARE(ListedNumbers(*find.ADOQueryCustomerFind), QList<qint64>({1, 2, 3}));
        QCOMPARE(find.ADOQueryCustomerFind->value(0).toLongLong(), qint64(2));
        QCOMPARE(find.Panel->text(), QStringLiteral(" Zákazníků: 3"));
    }

    // The server stopped and started again while the desk runs, a lend waiting in its
    // basket: each action meanwhile fails within a connection's time-out with the warning
    // and its reason, the lists keep their rows, and once the server is back the next
    // action (a video added to the basket) opens the connection again and reads the lists
    // anew, the basket kept; its lend is then written and the journal shows it.
    void serverStoppedAndStartedAgain()
    {
        RecordedDeskHooks hooks;
        ReconnectDesk desk(Engine::PostgreSQL, &hooks);
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        TLendPage *page = desk.window()->lendPage();
        desk.type(page->Int64EditLendCustomer, QStringLiteral("1"));
        // Enter in the customer's box, a video scanned, "+", and the recapitulation closed.
        auto addToBasket = [&](const char *video) {
            ModalAnswers answers({LendDialog([video](TFormLend *form) {
                                      Scan(form, video);
                                      KeyTo(form, Qt::Key_Return);
                                      KeyTo(form, Qt::Key_Plus, Qt::KeypadModifier);
                                  }),
                                  On<TFormRecapitulationLend>([](TFormRecapitulationLend *recapitulation) {
                                      recapitulation->BitBtnClose->click();
                                  })});
            ActivateDesk();
            page->Int64EditLendCustomer->setFocus();
            desk.key(Qt::Key_Return);
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(Warnings(answers), QStringList());
        };
        addToBasket("1");
        QCOMPARE(page->TableLend().recordCount(), 1);

        QString error;
        PgTestServerOutage outage;
        QVERIFY2(outage.stop(&error), qPrintable(error));
        for (int action = 0; action < 2; ++action) {
            ModalAnswers answers({WarningSeen()});
            QElapsedTimer took;
            took.start();
            RefreshDesk();
            QVERIFY2(took.elapsed() < 6000, qPrintable(QString::number(took.elapsed())));
            const QStringList warnings = Warnings(answers);
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().startsWith(Lost + QStringLiteral(" / ")), qPrintable(warnings.first()));
            QVERIFY2(warnings.first().size() > Lost.size() + 3, qPrintable(warnings.first()));
            QCOMPARE(desk.currentCustomer(), qint64(1));
            QCOMPARE(page->TableLend().recordCount(), 1);
        }
        QVERIFY2(outage.start(&error), qPrintable(error));
        // Another desk's customer, written while this desk was cut off.
        QVERIFY2(ExecAsPgAdmin(*PgTestServerFromEnv(),
                               QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (3, 'Dvořák')"), &error,
                               desk.db.databaseName()),
                 qPrintable(error));

        addToBasket("2");
        QCOMPARE(ListedNumbers(*desk.customers()->ADOQueryCustomer), QList<qint64>({1, 2, 3}));
        QCOMPARE(desk.currentCustomer(), qint64(1));
        QCOMPARE(page->TableLend().recordCount(), 2);
        ModalAnswers answers({On<TFormRecapitulationLend>([](TFormRecapitulationLend *recapitulation) {
            recapitulation->CheckBoxOriginal->setChecked(false);
            recapitulation->BitBtnLend->click();
        })});
        desk.desk->action(QStringLiteral("ActionLendLend"))->trigger();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(Warnings(answers), QStringList());
        QCOMPARE(hooks.journal, QList<QVariant>({QVariant(qint64(1))}));
        QCOMPARE(JournalShown(desk.window()), QStringLiteral("1"));
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujckydetail WHERE DOKLAD_PUJ=1")), 2);
    }

    // The server stopped between the lines of a lend: the lend is reported not written and
    // none of it is there once the server is back; the next lend opens the connection again
    // at its start and is written.
    void serverStoppedInTheMiddleOfALend()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::PostgreSQL);
        AddSmallLendShop();
        SetUserName(QStringLiteral("sa"));
        QString error;
        PgTestServerOutage outage;
        LendWriteProgress progress;
        progress.line = [&](int line) {
            if (line == 2)
                QVERIFY2(outage.stop(&error), qPrintable(error));
        };
        const LendWriteResult cut = Lend({1, 2}, progress);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(cut.outcome, LendWriteResult::Failed);
        QCOMPARE(cut.error, Lost);
        QVERIFY2(outage.start(&error), qPrintable(error));

        const LendWriteResult next = Lend({1, 2});
        QVERIFY2(next.written(), qPrintable(next.error));
        QCOMPARE(next.document, qint64(1));
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujckydetail")), 2);
        QCOMPARE(ValueOf(QStringLiteral("SELECT PUJCKY FROM tab_zakaznik WHERE ZAKAZNIK=1")), 2);
    }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
