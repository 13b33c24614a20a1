// The customer register's statements on both engines, without windows: the restriction
// codes of the list, the name proposals, the changes with their history statements and
// rollback, and the cache of lent lines. What it shares with the video catalogue (the
// lowest free number, the filter conditions) is tested in tst_cataloguestore.
#include "catalogue/CatalogueStore.h"
#include "catalogue/CustomerStore.h"
#include "core/LentLines.h"
#include "core/database/Errors.h"
#include "core/Log.h"
#include "core/RunGlobals.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Database.h"
#include "core/database/SqlServer.h"
#include "support/CustomerShop.h"
#include "support/ShopRows.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>

const QDate Today = CustomerShopToday;

class TestCustomerStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetRunDate(Today); }

    // The restriction comes as its code, NULL (and a value outside the four) as nothing.
    void listShowsRestrictionCodes_data() { AddEngineRows(); }
    void listShowsRestrictionCodes()
    {
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        AddCustomer({6, "Mimo", "", "", 7});
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        QStringList codes;
        for (int row = 0; row < list.recordCount(); ++row)
            codes << list.valueAt(row, list.fieldIndex("OMEZENI")).toString();
        QCOMPARE(codes, QStringList({"-", "!", "+", "", "$", ""}));
    }

    void nameProposals_data() { AddEngineRows(); }
    void nameProposals()
    {
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        AddCustomer({6, "Chalupa", "6001011234"});
        AddCustomer({7, "Hrubý", "6101011234"});
        auto texts = [](const QString &typed) {
            QStringList out;
            for (const CustomerProposal &p : CustomerNameProposals(typed))
                out << CustomerProposalText(p) + QStringLiteral(" #%1").arg(p.number);
            return out;
        };
        QCOMPARE(texts("ČA"), QStringList({"Čapek Karel / 7801011229 #1"}));
        QCOMPARE(texts("č"), QStringList({"Čapek Karel / 7801011229 #1", "čermák / 7901011234 #2"}));
        QCOMPARE(texts("nov"), QStringList({"Novák /  #4"}));
        // A "%" typed is no wildcard; Czech order puts "ch" after "h".
        QVERIFY(texts("%ák").isEmpty());
        QCOMPARE(texts("h"), QStringList({"Hrubý / 6101011234 #7"}));
        QCOMPARE(texts("")[3], QString("Hrubý / 6101011234 #7"));
        QCOMPARE(texts("")[4], QString("Chalupa / 6001011234 #6"));
        QVERIFY(texts("x").isEmpty());
    }

    void insertCustomer_data() { AddEngineRows(); }
    void insertCustomer()
    {
        OPEN_TEST_DATABASE(db);
        CustomerRecord c{7, "Nový", "602111222", "Ulice 1", QString(), "7801011229", "", 3, "pozn."};
        InsertCustomer(c);
        QCOMPARE(CustomerColumn(7, "JMENO").toString(), QString("Nový"));
        QCOMPARE(CustomerColumn(7, "OMEZENI").toInt(), 3);
        QCOMPARE(CustomerColumn(7, "PUJCKY").toInt(), 0);
        QVERIFY(!CustomerColumn(7, "REGISTRACE").isNull());
        QVERIFY(!CustomerColumn(7, "ADRESA2").isNull()); // an empty field is stored empty, not null
        QCOMPARE(CustomerColumn(7, "ADRESA2").toString(), QString());
        // A number taken meanwhile fails on the key and changes nothing.
        c.name = "Jiný";
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, InsertCustomer(c));
        QCOMPARE(CustomerRows(), QString("7=Nový"));
    }

    // "Vymazat historii": the returned lines whose documents are gone are deleted, every
    // other line of his leaves the history lists (one still out too); others' stay.
    void updateCustomer_data() { AddEngineFlagRows("erase", "keep", "erase"); }
    void updateCustomer()
    {
        QFETCH(bool, erase);
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        AddLine({4, 2, 1, Today, false, true, false});   // returned, documents gone
        AddLine({5, 4, 1, Today, false, true, true});    // returned, documented
        const QString others = CustomerLines(2);
        UpdateCustomer(*ReadCustomer(1), {1, "Čapek Josef", "1", "A1", "A2", "7801011229", "111", 0, "t"}, erase);
        QCOMPARE(CustomerColumn(1, "JMENO").toString(), QString("Čapek Josef"));
        QCOMPARE(CustomerColumn(1, "OMEZENI").toInt(), 0);
        QCOMPARE(CustomerLines(1), erase ? QString("1:1/0,4:0/0") : QString("1:1/1,2:0/1,4:0/1"));
        QCOMPARE(CustomerLines(2), others);
    }

    // An edit writes the fields the clerk changed (here always the note as well), and only
    // while each still holds what the dialog read: another desk's change of another field
    // stands beside it; of the same field, nothing of the edit is written. A text is read
    // without its trailing blanks and a missing one as empty, a restriction outside the
    // four (or none) as none; no restriction chosen is no change.
    void editAgainstWhatWasRead_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("before");    // the row as stored before the dialog reads it
        QTest::addColumn<QString>("meanwhile"); // another desk's change after the read
        QTest::addColumn<QString>("column");    // the field the clerk changes, and to what
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("row"); // JMENO|TELEFON|ADRESA1|OMEZENI|TEXT after it
        const struct {
            const char *tag, *before, *meanwhile, *column, *value;
            bool written;
            const char *row;
        } cases[] = {
            {"another field meanwhile", "", "ADRESA1='Jinde'", "TELEFON", "602", true, "Novák|602|Jinde|NULL|upraveno"},
            {"the same field meanwhile", "", "TELEFON='777'", "TELEFON", "602", false, "Novák|777||NULL|NULL"},
            {"the same name meanwhile", "", "JMENO='Nováková'", "JMENO", "Novák Jan", false, "Nováková|NULL||NULL|NULL"},
            {"no restriction, none meanwhile", "", "", "OMEZENI", "3", true, "Novák|NULL||3|upraveno"},
            {"no restriction, one meanwhile", "", "OMEZENI=1", "OMEZENI", "3", false, "Novák|NULL||1|NULL"},
            {"restriction outside the four", "OMEZENI=7", "", "OMEZENI", "2", true, "Novák|NULL||2|upraveno"},
            {"no restriction chosen", "OMEZENI=1", "OMEZENI=0", "OMEZENI", "-1", true, "Novák|NULL||0|upraveno"},
            {"trailing blanks and nulls", "JMENO='Novák  ',ADRESA1=NULL", "", "JMENO", "Novák K.", true,
             "Novák K.|NULL|NULL|NULL|upraveno"},
            {"trailing blanks meanwhile", "", "JMENO='Novák  '", "JMENO", "Novák K.", true,
             "Novák K.|NULL||NULL|upraveno"},
        };
        for (Engine engine : {Engine::SQLite, Engine::PostgreSQL})
            for (const auto &c : cases)
                QTest::addRow("%s-%s", engine == Engine::SQLite ? "sqlite" : "postgres", c.tag)
                    << engine << QString::fromUtf8(c.before) << QString::fromUtf8(c.meanwhile) << c.column
                    << QString::fromUtf8(c.value) << c.written << QString::fromUtf8(c.row);
    }
    void editAgainstWhatWasRead()
    {
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, written);
        QFETCH(QString, row);
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        const auto change = [](const QString &set) {
            if (!set.isEmpty())
                Exec(QStringLiteral("UPDATE tab_zakaznik SET %1 WHERE ZAKAZNIK=4").arg(set));
        };
        change(before);
        const CustomerRecord read = *ReadCustomer(4);
        change(meanwhile);
        CustomerRecord edited = read;
        edited.text = QStringLiteral("upraveno");
        if (column == QLatin1String("OMEZENI"))
            edited.limit = value.toInt();
        for (const CustomerTextField &text : CustomerTextFields)
            if (column == QLatin1String(text.column))
                edited.*text.field = value;
        if (written)
            UpdateCustomer(read, edited, false);
        else
            QVERIFY_THROWS_EXCEPTION(EChangedMeanwhile, UpdateCustomer(read, edited, false));
        QCOMPARE(TestRows(QStringLiteral("SELECT JMENO,TELEFON,ADRESA1,OMEZENI,TEXT FROM tab_zakaznik WHERE ZAKAZNIK=4")),
                 QStringList{row});
    }

    // The customer as the edit dialog reads him: texts without trailing blanks, a missing one
    // empty, a restriction outside the four as none; none at all when he is gone.
    void readCustomer_data() { AddEngineRows(); }
    void readCustomer()
    {
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        Exec("UPDATE tab_zakaznik SET JMENO='Novák  ',TELEFON=NULL,ADRESA1='Dlouhá 5',OMEZENI=7 WHERE ZAKAZNIK=4");
        const std::optional<CustomerRecord> c = ReadCustomer(4);
        QVERIFY(c);
        QCOMPARE(QStringList({QString::number(c->number), c->name, c->phone, c->address1, c->birthNumber,
                              QString::number(c->limit)}),
                 QStringList({"4", "Novák", "", "Dlouhá 5", "", "-1"}));
        QVERIFY(c->phone.isEmpty());
        QCOMPARE(ReadCustomer(1)->limit, 2);
        QVERIFY(!ReadCustomer(99));
    }

    // A statement that fails undoes the whole change: the history erased before it comes
    // back.
    void failingUpdateRollsBack_data() { AddEngineRows(); }
    void failingUpdateRollsBack()
    {
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        AddLine({4, 2, 1, Today, false, true, false});
        const QString lines = CustomerLines(1);
        const CustomerRecord read = *ReadCustomer(1);
        CustomerRecord edited = read;
        edited.name = "X";
        edited.text = QString(65, u'x');
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, UpdateCustomer(read, edited, true));
        QCOMPARE(CustomerLines(1), lines);
        QCOMPARE(CustomerColumn(1, "JMENO").toString(), QString("Čapek Karel"));
        // A customer removed meanwhile fails the change, also the history erase alone; it
        // is no change made meanwhile.
        const CustomerRecord gone = *ReadCustomer(4);
        Exec("DELETE FROM tab_zakaznik WHERE ZAKAZNIK=4");
        QVERIFY(FailsAsGone([&] { UpdateCustomer(gone, gone, true); }));
        QVERIFY(FailsAsGone([&] { UpdateCustomer(gone, {4, "X", "", "", "", "", "", 2, ""}, true); }));
        // The connection goes on working after the rollbacks.
        edited.text = "t";
        UpdateCustomer(read, edited, false);
        QCOMPARE(CustomerColumn(1, "JMENO").toString(), QString("X"));
    }

    void removeCustomer_data() { AddEngineRows(); }
    void removeCustomer()
    {
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        AddLine({4, 2, 3, Today, false, true, false}); // documents gone: deleted
        RemoveCustomer(3);
        QVERIFY(CustomerColumn(3, "JMENO").isNull());
        QCOMPARE(CustomerLines(3), QString("3:0/0")); // documented: kept, out of the history
        QCOMPARE(CustomerRows(), QString("1=Čapek Karel,2=čermák,4=Novák,5=A\\b"));
    }

    // The change frame logs its line with the result and the number, and reports a
    // failure as false.
    void loggedChange_data() { AddEngineRows(); }
    void loggedChange()
    {
        OPEN_TEST_DATABASE(db);
        TLog log;
        log.LogSave = false;
        SetMainLog(&log);
        AddCustomerShop();
        QVERIFY(RunLoggedChange("Vyřazení zákazníka", qint64(4), [] { RemoveCustomer(4); }));
        QVERIFY(!RunLoggedChange("Nový zákazník", qint64(1), [] { InsertCustomer({1, "X", "", "", "", "", "", 2, ""}); }));
        SetMainLog(nullptr);
        QCOMPARE(log.LogCount(), 2);
        QVERIFY2(log.Lines()[0].contains(QRegularExpression(" Transakce \\[Vyřazení zákazníka\\] \\[\\d+ ms\\] "
                                                            "\\[0000000000004\\] \\[Ok\\]$")),
                 qPrintable(log.Lines()[0]));
        QVERIFY2(log.Lines()[1].endsWith("[0000000000001] [Error]"), qPrintable(log.Lines()[1]));
    }

    // A customer with any line overdue is overdue, whatever line comes first; a line due
    // today is lent, not overdue; the cache sees new lines after its requery only.
    void lentLines_data() { AddEngineRows(); }
    void lentLines()
    {
        OPEN_TEST_DATABASE(db);
        AddCustomerShop();
        AddLine({4, 3, 1, Today.addDays(3)});
        AddLine({5, 4, 1, Today.addDays(-2)});
        TLentLines lent;
        ClearOpenSteps();
        lent.Requery();
        QCOMPARE(lent.CustomerOverdue(1), std::optional<bool>(true));
        QCOMPARE(lent.CustomerOverdue(2), std::optional<bool>(true));
        QCOMPARE(lent.CustomerOverdue(3), std::optional<bool>());
        QCOMPARE(lent.VideoOverdue(1), std::optional<bool>(false));
        QCOMPARE(lent.VideoOverdue(3), std::optional<bool>(false));
        AddLine({6, 1, 4, Today});
        QCOMPARE(lent.CustomerOverdue(4), std::optional<bool>());
        lent.Requery();
        QCOMPARE(lent.CustomerOverdue(4), std::optional<bool>(false));
    }
};

QTEST_GUILESS_MAIN(TestCustomerStore)
#include "tst_customerstore.moc"
