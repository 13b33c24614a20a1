// The free filter: a WHERE part typed as SQL runs only when the program's check reads it
// as one condition over the shop's tables (anything else is refused, logged and leaves
// the list unfiltered), every run of a kept text only reads, filter files keep the text
// in UTF-8 with CR LF and read the Windows-1250 files of old, and the dialog applies,
// clears, opens and saves.
#include "catalogue/CustomerStore.h"
#include "catalogue/FilterRules.h"
#include "catalogue/FilterStore.h"
#include "catalogue/UCustomerPage.h"
#include "catalogue/UFilter.h"
#include "catalogue/UVideoPage.h"
#include "catalogue/VideoStore.h"
#include "core/database/Errors.h"
#include "core/Grids.h"
#include "core/Log.h"
#include "core/RunGlobals.h"
#include "core/UValmedo.h"
#include "core/Texts.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/controls/RxDBGridEx.h"
#include "support/OtherDesk.h"
#include "core/database/PostgresServer.h"
#include "core/database/ClerkReader.h"
#include "core/database/RowReader.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"
#include "rental/LendsStore.h"
#include "reports/ReportPages.h"
#include "rental/ULendsPage.h"
#include "support/LoggedInDesk.h"
#include "support/GrowingConditions.h"
#include "support/ModalAnswers.h"
#include "support/ProcessMemory.h"
#include "support/ShopRows.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QKeyEvent>
#include <QTest>
#include <chrono>
#include <thread>

namespace {

void addCustomer(qint64 number, const QString &name)
{
    SetCommand(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO) VALUES (:ZAKAZNIK,:JMENO)"));
    SetCommandParam(QStringLiteral("ZAKAZNIK"), number);
    SetCommandParam(QStringLiteral("JMENO"), name);
    ExecCommand();
}

void addCustomers()
{
    addCustomer(1, QStringLiteral("Novák"));
    addCustomer(2, QStringLiteral("Dvořák"));
    addCustomer(3, QStringLiteral("Nováková"));
}

QList<qint64> keys(const DataSet &list)
{
    QList<qint64> out;
    for (int row = 0; row < list.recordCount(); ++row)
        out << list.valueAt(row, 0).toLongLong();
    return out;
}

const QString CustomerSelect = QStringLiteral(
    "SELECT\nZAKAZNIK,\nJMENO,\nTELEFON,\nADRESA1,\nADRESA2,\nRC,\nOP,\nREGISTRACE,\nCASE\n"
    " WHEN OMEZENI=0 THEN '!'\n WHEN OMEZENI=1 THEN '$'\n WHEN OMEZENI=2 THEN '-'\n"
    " WHEN OMEZENI=3 THEN '+'\nEND AS OMEZENI,\nPUJCKY,\nTEXT\nFROM tab_zakaznik\n");
const QString CustomerOrder = QStringLiteral("ORDER BY tab_zakaznik.ZAKAZNIK\n");

const QStringList ShopTables = {"tab_zakaznik", "tab_zamereni", "tab_nosic",       "tab_video",
                                "tab_uzivatel", "tab_pujcky",   "tab_pujckydetail"};

// Every row of every table, to see that nothing changed.
QStringList everyRow()
{
    QStringList rows;
    for (const QString &table : ShopTables)
        rows << table << TableRows(table);
    return rows;
}

// A shop to filter: customers with Czech names, an apostrophe and a backslash, a comedy
// on DVD and a VHS, the clerk "pokladni" (user 2), three documents and one video out.
void addShop()
{
    const auto day = [](int month, int d) { return QDateTime(QDate(2026, month, d), QTime(10, 0)); };
    AddCustomer(ShopCustomer(1, QStringLiteral("Novák"), {}, {}, 2, day(11, 15)));
    AddCustomer(ShopCustomer(2, QStringLiteral("Dvořák"), {}, {}, 2, day(12, 5)));
    AddCustomer(ShopCustomer(3, QStringLiteral("Čapek"), {}, {}, 2, day(12, 10)));
    AddCustomer(ShopCustomer(4, QStringLiteral("O'Neil"), {}, {}, 2, day(11, 20)));
    AddCustomer(ShopCustomer(5, QStringLiteral("Back\\slash"), {}, {}, 2, day(11, 21)));
    Exec(QStringLiteral("INSERT INTO tab_zamereni (ZAMERENI,VYCHOZI) VALUES ('Komedie',0)"));
    AddVideo(ShopVideo(10, QStringLiteral("Pelíšky"), 2, 2, QStringLiteral("22.50")));
    AddVideo(ShopVideo(11, QStringLiteral("Obecná škola"), 1, 4, QStringLiteral("30")));
    Exec(QStringLiteral("INSERT INTO tab_uzivatel (UZIVATEL,HESLO) SELECT 'pokladni','tajne' "
                        "WHERE NOT EXISTS (SELECT 1 FROM tab_uzivatel WHERE UZIVATEL='pokladni')"));
    for (const char *document : {"1,1,1,1", "2,1,3,2", "3,0,1,1"})
        Exec(QStringLiteral("INSERT INTO tab_pujcky (DOKLAD,OPERACE,ZAKAZNIK,UZIVATEL) VALUES (%1)")
                 .arg(QLatin1String(document)));
    AddLine(ShopLine(1, 10, 1, QDate(2026, 12, 1)));
}

// Customers enough for a condition that joins them with themselves three times to run
// for minutes.
constexpr qint64 ManyCustomers = 1500;
const QString RunawayCondition = QStringLiteral(
    "WHERE EXISTS (SELECT 1 FROM tab_zakaznik a, tab_zakaznik b, tab_zakaznik c\n"
    "WHERE a.JMENO || b.JMENO || c.JMENO = 'x')\n");

void addManyCustomers()
{
    Exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<%1) "
                        "INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO) SELECT x, 'Z' || x FROM n")
             .arg(ManyCustomers));
}

// The statements the filter reader of this test's database runs now on the server.
int activeReaderStatements(const TestDatabase &database)
{
    return ValueAsPgAdmin(*PgTestServerFromEnv(),
                          QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename='%1' AND datname='%2' "
                                         "AND state='active'")
                              .arg(PostgresServer::readerRole(), database.databaseName()))
        .toInt();
}

// The list's text cut around its WHERE part, as the dialog cuts it.
struct ListParts {
    QStringList sql;
    QString select;
    QString order;
};
ListParts listParts(const QStringList &sql)
{
    BrowseQuery query;
    query.setSql(sql);
    ListParts parts{sql, {}, {}};
    QString where;
    SplitSQL(query.sqlText(), parts.select, where, parts.order);
    return parts;
}
ListParts listParts(const QString &list)
{
    if (list == QLatin1String("videos"))
        return listParts(VideoListSql());
    if (list == QLatin1String("journal"))
        return listParts(LendsSql(CurrentServer()->dialect()));
    return listParts(CustomerListSql());
}

// The check's bounds, each at its edge: a condition within them (no reason) and one past
// them, with the reason the check gives.
QList<std::tuple<const char *, QString, QString>> boundEdges()
{
    const auto spaced = [](int length) {
        const QString start = QStringLiteral("WHERE ZAKAZNIK>0");
        return start + QString(length - start.size(), u' ');
    };
    const auto parentheses = [](int depth) {
        return QStringLiteral("WHERE %1ZAKAZNIK=1%2").arg(QString(depth, u'('), QString(depth, u')'));
    };
    const auto subselects = [](int depth) {
        QString text = QStringLiteral("SELECT 1 FROM tab_video");
        for (int level = 1; level < depth; ++level)
            text = QStringLiteral("SELECT 1 FROM tab_video WHERE EXISTS (%1)").arg(text);
        return QStringLiteral("WHERE EXISTS (%1)").arg(text);
    };
    const auto tables = [](int count) {
        QStringList from;
        for (int i = 0; i < count; ++i)
            from << QStringLiteral("tab_nosic n%1").arg(i);
        return QStringLiteral("WHERE EXISTS (SELECT 1 FROM %1)").arg(from.join(QStringLiteral(", ")));
    };
    const auto text = [](int length) { return QStringLiteral("WHERE JMENO LIKE '%1%'").arg(QString(length - 1, u'N')); };
    const auto number = [](int digits) { return QStringLiteral("WHERE ZAKAZNIK<%1").arg(QString(digits, u'9')); };
    const auto joined = [](int count) {
        return QStringLiteral("WHERE JMENO%1 LIKE '%Praha%'").arg(QString(QStringLiteral(" || ADRESA1")).repeated(count));
    };
    const auto coalesce = [](int depth) {
        QString from = QStringLiteral("(SELECT JMENO FROM tab_zakaznik) a0");
        for (int level = 1; level <= depth; ++level)
            from = QStringLiteral("(SELECT COALESCE(JMENO,JMENO,JMENO,JMENO) AS JMENO FROM %1) a%2").arg(from).arg(level);
        return QStringLiteral("WHERE JMENO IN (SELECT JMENO FROM %1)").arg(from);
    };
    // The embedded engine's parser takes the deepest nesting the check lets through at its
    // hardest: a subselect in place of a table in each of the subselects, a CASE in each of
    // the other parentheses.
    const auto parsedDeepest = [] {
        QString value = QStringLiteral("ZAKAZNIK");
        for (int level = 0; level < FilterDeepest - FilterSubselectsDeepest; ++level)
            value = QStringLiteral("(CASE WHEN %1 = 0 THEN 1 ELSE 0 END)").arg(value);
        QString from = QStringLiteral("(SELECT JMENO FROM tab_zakaznik WHERE %1 = 0) a0").arg(value);
        for (int level = 1; level < FilterSubselectsDeepest - 1; ++level)
            from = QStringLiteral("(SELECT JMENO FROM %1) a%2").arg(from).arg(level);
        return QStringLiteral("WHERE JMENO IN (SELECT JMENO FROM %1)").arg(from);
    };
    QStringList numbers;
    for (int i = 1; i <= 900; ++i)
        numbers << QString::number(i);
    return {
        {"longest", spaced(FilterLongest), ""},
        {"too long", spaced(FilterLongest + 1), "Podmínka je delší než 4096 znaků"},
        {"deepest parentheses", parentheses(FilterDeepest), ""},
        {"parentheses too deep", parentheses(FilterDeepest + 1), "Podmínka má víc než 16 závorek v sobě"},
        {"deepest subselects", subselects(FilterSubselectsDeepest), ""},
        {"subselects too deep", subselects(FilterSubselectsDeepest + 1), "Podmínka má víc než 8 poddotazů v sobě"},
        {"most tables", tables(FilterTables), ""},
        {"too many tables", tables(FilterTables + 1), "Podmínka čte víc než 8 tabulek"},
        {"longest text", text(FilterTextLongest), ""},
        {"text too long", text(FilterTextLongest + 1), "Text podmínky je delší než 128 znaků"},
        {"longest number", number(FilterNumberLongest), ""},
        {"number too long", number(FilterNumberLongest + 1), "Číslo podmínky je delší než 20 znaků"},
        {"most concatenations", joined(FilterConcatenations), ""},
        {"too many concatenations", joined(FilterConcatenations + 1), "Podmínka spojuje texty (||) víc než 4krát"},
        {"subselects copied within the bound", coalesce(3), ""},
        {"subselects copied past the bound", coalesce(4),
         "Podmínka je příliš složitá: poddotazy a výrazy by se při jejím zpracování rozrostly o víc než 1000 prvků"},
        {"a long list of numbers", "WHERE ZAKAZNIK IN (" + numbers.join(u',') + ")", ""},
        {"a list of columns repeating its left side",
         "WHERE (CASE WHEN (CASE WHEN ZAKAZNIK IN (ZAKAZNIK, PUJCKY, OMEZENI) THEN 1 ELSE 0 END) IN (ZAKAZNIK, PUJCKY, OMEZENI) "
         "THEN 1 ELSE 0 END) = 1",
         ""},
        {"deepest subselects and CASE", parsedDeepest(), ""},
        {"a bound word wins", parentheses(FilterDeepest + 1).replace("ZAKAZNIK=1", "HESLO=1"), ""},
    };
}

} // namespace

class TestFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The refused and accepted filters and the walls share one shop per engine (a refused one must leave it
    // as it was, which each row checks); every other test opens a database of its own.
    void init()
    {
        static const QSet<QByteArray> sharing = {"applyRefused", "applyAccepted", "applyBoundRefused", "edgesRun",
                                                 "engineWallsRefuse", "engineWallReadsNames"};
        if (!sharing.contains(QTest::currentTestFunction()))
            m_shop.reset();
    }
    void cleanupTestCase() { m_shop.reset(); }

    // The check reads one condition of the subset both engines read alike and names the
    // first word it does not run (empty: it runs).
    void refusedWord_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("word");
        const QList<std::pair<const char *, std::pair<QString, QString>>> rows = {
            {"none", {"WHERE JMENO LIKE 'N%'\nAND ZAKAZNIK>1\n", ""}},
            {"empty", {"", ""}},
            {"; in a text", {"WHERE JMENO='a;b'\n", ""}},
            {"after a doubled quote", {"WHERE JMENO='O''Neil; x'\n", ""}},
            {"a backslash is a letter", {"WHERE JMENO='\\' OR JMENO='x\\'\n", ""}},
            {"in a name", {"WHERE \"a;b\"=1\n", "a;b"}},
            {"second statement", {"WHERE 1=1;\nDELETE FROM tab_zakaznik\n", ";"}},
            {"after a text", {"WHERE JMENO='x'; DELETE FROM tab_zakaznik\n", ";"}},
            {"in a comment", {"WHERE 1=1 -- a; b\n", "--"}},
            {"quote in a comment", {"WHERE 1=1 -- it's\n; DELETE FROM tab_zakaznik --'\n", "--"}},
            {"quote in a block comment", {"WHERE 1=1 /* ' */ ; DELETE FROM tab_video\n", "/*"}},
            {"text not closed", {"WHERE JMENO='x\n", "'"}},
            {"escaped text", {"WHERE JMENO=E'x'\n", "E"}},
            {"typed text", {"WHERE JMENO=TEXT 'x'\n", "'x'"}},
            {"texts glued", {"WHERE JMENO='a'\n'b'\n", "'b'"}},
            {"cast", {"WHERE ZAKAZNIK::text='1'\n", ":"}},
            {"marker", {"WHERE ZAKAZNIK=:ZAKAZNIK\n", ":"}},
            {"question mark", {"WHERE ZAKAZNIK=?\n", "?"}},
            {"brackets", {"WHERE [JMENO]='x'\n", "["}},
            {"bit operator", {"WHERE ZAKAZNIK & 1=1\n", "&"}},
            {"engine's own operator", {"WHERE ZAKAZNIK==1\n", "=="}},
            {"json arrow", {"WHERE JMENO->'a'=1\n", "->"}},
            {"a sign after an operator", {"WHERE ZAKAZNIK>-1 AND ZAKAZNIK<>+5\n", ""}},
            {"exponent", {"WHERE ZAKAZNIK<1e5\n", "1e"}},
            {"hexadecimal", {"WHERE ZAKAZNIK<0x10\n", "0x"}},
            {"decimal", {"WHERE tab_video.CENA<22.5\n", ""}},
            {"Czech letter outside a text", {"WHERE JMENO=Čapek\n", "Č"}},
            {"unknown column", {"WHERE NENI=1\n", "NENI"}},
            {"column of another table", {"WHERE tab_zakaznik.TITUL='x'\n", "TITUL"}},
            {"whole row", {"WHERE tab_uzivatel || '' LIKE '%a%'\n", "tab_uzivatel"}},
            {"every column", {"WHERE COUNT(tab_uzivatel.*)>0\n", "*"}},
            {"password column", {"WHERE tab_uzivatel.heslo LIKE 'a%'\n", "heslo"}},
            {"a right", {"WHERE tab_uzivatel.ADMIN=1\n", "ADMIN"}},
            {"clerk's name", {"WHERE tab_uzivatel.UZIVATEL='sa'\n", ""}},
            {"users' table read", {"WHERE EXISTS (SELECT 1 FROM tab_pujcky JOIN tab_uzivatel u ON 1=1)\n", "tab_uzivatel"}},
            {"users' table after a comma", {"WHERE EXISTS (SELECT 1 FROM tab_pujcky p, tab_uzivatel)\n", "tab_uzivatel"}},
            {"catalogue behind an alias", {"WHERE EXISTS (SELECT 1 FROM tab_video pg_user WHERE EXISTS (SELECT 1 FROM pg_user))\n", "pg_user"}},
            {"alias called", {"WHERE EXISTS (SELECT 1 FROM tab_video pg_sleep WHERE pg_sleep(1) IS NULL)\n", "pg_sleep"}},
            {"quoted function", {"WHERE \"upper\"(JMENO)='X'\n", "upper"}},
            {"alias before it is given", {"WHERE ZAKAZNIK IN (SELECT d.ZAKAZNIK FROM tab_pujckydetail d)\n", ""}},
            {"alias alone", {"WHERE EXISTS (SELECT 1 FROM tab_video v WHERE v IS NOT NULL)\n", "v"}},
            {"unknown qualifier", {"WHERE x.JMENO='a'\n", "x"}},
            {"three parts", {"WHERE tab_zakaznik.JMENO.x='a'\n", "."}},
            {"subselect in place of a table", {"WHERE ZAKAZNIK IN (SELECT s.ZAKAZNIK FROM (SELECT ZAKAZNIK FROM tab_pujcky) AS s)\n", ""}},
            {"parenthesis not closed", {"WHERE (ZAKAZNIK=1\n", "("}},
            {"parenthesis not opened", {"WHERE ZAKAZNIK=1)\nOR (1=1\n", ")"}},
            {"other keyword", {"WHERE ZAKAZNIK=1 LIMIT 1\n", "LIMIT"}},
            // One condition: WHERE first, no other clause outside parentheses.
            {"no WHERE", {"ZAKAZNIK=1\n", "ZAKAZNIK"}},
            {"lower-case where", {"where ZAKAZNIK=1\n", ""}},
            {"second WHERE", {"WHERE ZAKAZNIK=1\nWHERE JMENO='a'\n", "WHERE"}},
            {"order", {"WHERE ZAKAZNIK=1\norder by JMENO\n", "order"}},
            {"grouped", {"WHERE ZAKAZNIK=1 GROUP BY JMENO\n", "GROUP"}},
            {"joined", {"WHERE 1=1 JOIN tab_video v ON 1=1\n", "JOIN"}},
            {"clause words in texts", {"WHERE JMENO='a WHERE b ORDER BY c'\n", ""}},
            {"clause words in a subselect", {"WHERE ZAKAZNIK IN (SELECT ZAKAZNIK FROM tab_pujcky GROUP BY ZAKAZNIK)\n", ""}},
        };
        for (const auto &[tag, row] : rows)
            QTest::newRow(tag) << row.first << row.second;
    }
    void refusedWord()
    {
        QFETCH(QString, sql);
        QFETCH(QString, word);
        QCOMPARE(RefusedFilter(sql).word, word);
    }

    // The check's bounds, each at its edge: a condition within them runs, one past them is
    // refused with the bound it goes past (the warning's second line).
    void bounds_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        for (const auto &[tag, sql, reason] : boundEdges())
            QTest::newRow(tag) << sql << reason;
    }
    void bounds()
    {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        const FilterRefusal refused = RefusedFilter(sql);
        QCOMPARE(refused.reason, reason);
        QCOMPARE(refused.word, QLatin1String(QTest::currentDataTag()) == QLatin1String("a bound word wins") ? "HESLO" : "");
    }

    // What the bounds let through at their edges runs on both engines.
    void edgesRun_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("where");
        for (const auto &[name, engine] : {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgres", Engine::PostgreSQL}})
            for (const auto &[tag, where, reason] : boundEdges())
                if (reason.isEmpty() && RefusedFilter(where).isEmpty())
                    QTest::addRow("%s-%s", name, tag) << engine << where + u'\n';
    }
    void edgesRun()
    {
        QFETCH(QString, where);
        OPEN_SHARED_TEST_DATABASE(m_shop);
        BrowseQuery list;
        list.setSql(CustomerListSql());
        const FreeFilterOutcome outcome = ApplyFreeFilter(list, where);
        QVERIFY2(outcome.applied, qPrintable(outcome.detail));
    }

    // Every shape of a condition that grows as the engines read and plan it is refused by the
    // check at every size it is tried at (support/GrowingConditions.h).
    void growingRefused_data()
    {
        QTest::addColumn<QString>("sql");
        for (const GrowingCondition &shape : GrowingConditions())
            for (int size : shape.sizes)
                QTest::addRow("%s %d", qPrintable(shape.name), size) << shape.where(size);
    }
    void growingRefused()
    {
        QFETCH(QString, sql);
        QVERIFY(!RefusedFilter(sql).isEmpty());
    }

    // Saved as UTF-8 lines ended by CR LF, read back to the same text; a file of the
    // Windows desks (Windows-1250, maybe without a final line end) reads too.
    void filterFiles()
    {
        const QString memo = QStringLiteral("WHERE tab_zakaznik.JMENO LIKE 'Žluťoučký%'\nAND tab_zakaznik.ZAKAZNIK>=1\n");
        const QByteArray bytes = FilterFileBytes(memo);
        QCOMPARE(bytes, QStringLiteral("WHERE tab_zakaznik.JMENO LIKE 'Žluťoučký%'\r\nAND tab_zakaznik.ZAKAZNIK>=1\r\n").toUtf8());
        QCOMPARE(FilterFileText(bytes), memo);
        // A memo without its final line break is saved with one.
        QCOMPARE(FilterFileBytes(QStringLiteral("WHERE 1=1")), QByteArray("WHERE 1=1\r\n"));

        const QByteArray old = *EncodeWindows1250(QStringLiteral("WHERE JMENO LIKE 'Řehoř%'\r\nAND OP='ČŠ'"));
        QCOMPARE(FilterFileText(old), QStringLiteral("WHERE JMENO LIKE 'Řehoř%'\nAND OP='ČŠ'\n"));
        QCOMPARE(FilterFileText(QByteArray()), QString());
    }

    // What is not a plain file (a FIFO, a device, a folder) is neither read nor written as a
    // filter file, and the desk never waits on it.
    void notFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("device") << QStringLiteral("device");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void notFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Filtr.txt"));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Filtr.txt")));
        else
            path = QStringLiteral("/dev/null");
        const QString name = QFileInfo(path).fileName();
        QCOMPARE(ReadFilterFile(path).refusal, name + QStringLiteral(" není soubor"));
        QCOMPARE(WriteFilterFile(path, QStringLiteral("WHERE 1=1\n")), name + QStringLiteral(" není soubor"));
    }

    // A text that reads is applied on the first row; the list keeps its order.
    void applyReads_data() { AddEngineRows(); }
    void applyReads()
    {
        OPEN_TEST_DATABASE(database);
        addCustomers();
        TLog log;
        log.LogSave = false;
        SetMainLog(&log);
        const auto noLog = qScopeGuard([] { SetMainLog(nullptr); });
        SetUserName(QStringLiteral("pokladni"));
        const auto noUser = qScopeGuard([] { SetUserName(QString()); });
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        list.last();
        QVERIFY(ApplyFreeFilter(list, QStringLiteral("WHERE JMENO LIKE 'Nov%'\nAND ZAKAZNIK>0\n")).applied);
        // Who filtered what, on one line.
        QVERIFY2(log.LogCount() == 1
                     && log.Lines().constLast().endsWith(
                         QStringLiteral("Filtr [pokladni] [WHERE JMENO LIKE 'Nov%' AND ZAKAZNIK>0] [Ok]")),
                 qPrintable(log.Lines().join(u'\n')));
        QCOMPARE(list.sqlText(), CustomerSelect + "WHERE JMENO LIKE 'Nov%'\nAND ZAKAZNIK>0\n" + CustomerOrder);
        QCOMPARE(keys(list), (QList<qint64>{1, 3}));
        QCOMPARE(list.currentRow(), 0);
        // The empty text removes the filter.
        QVERIFY(ApplyFreeFilter(list, QString()).applied);
        QCOMPARE(keys(list), (QList<qint64>{1, 2, 3}));
        // The connection writes again afterwards.
        addCustomer(4, QStringLiteral("Zeman"));
    }

    // Second statements, writes, the users' passwords, the catalogues, other functions and
    // anything but one condition change nothing and leave the list open without any filter;
    // the check's refusal is logged with the word it refused.
    void applyRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("word");
        const QList<std::pair<const char *, std::pair<QString, QString>>> texts = {
            {"second statement", {"WHERE 1=1;\nDELETE FROM tab_zakaznik\n", ";"}},
            {"statement after the order", {"WHERE 1=1\nORDER BY 1; UPDATE tab_zakaznik SET JMENO='x'\n", "ORDER"}},
            {"write in a nested statement",
             {"WHERE ZAKAZNIK IN (WITH d AS (DELETE FROM tab_zakaznik RETURNING ZAKAZNIK) SELECT ZAKAZNIK FROM d)\n",
              "WITH"}},
            {"no WHERE", {"tab_zakaznik.ZAKAZNIK=1\n", "tab_zakaznik"}},
            {"unknown column", {"WHERE NENI=1\n", "NENI"}},
            {"rights by escaped texts",
             {"WHERE JMENO=E'\\''; COMMIT; BEGIN READ WRITE; UPDATE tab_uzivatel SET ADMIN=1, NASTAVENI=1 "
              "WHERE ID_UZIVATEL>1; COMMIT; SELECT ZAKAZNIK, JMENO FROM tab_zakaznik WHERE E'\\''=E'\\''\n",
              "E"}},
            {"delete by escaped texts",
             {"WHERE JMENO=E'\\''; COMMIT; BEGIN READ WRITE; DELETE FROM tab_zakaznik; COMMIT; "
              "SELECT ZAKAZNIK, JMENO FROM tab_zakaznik WHERE E'\\''=E'\\''\n",
              "E"}},
            {"delete by dollar quotes",
             {"WHERE JMENO=$$'$$; COMMIT; BEGIN READ WRITE; DELETE FROM tab_zakaznik; COMMIT; "
              "SELECT ZAKAZNIK FROM tab_zakaznik WHERE $$'$$=$$'$$\n",
              "$"}},
            {"delete by tagged dollar quotes",
             {"WHERE JMENO=$q$'$q$; COMMIT; BEGIN READ WRITE; DELETE FROM tab_zakaznik; COMMIT; "
              "SELECT ZAKAZNIK FROM tab_zakaznik WHERE $q$'$q$=$q$'$q$\n",
              "$"}},
            {"comment hiding the rest", {"WHERE 1=1 -- '\n; DELETE FROM tab_zakaznik --'\n", "--"}},
            {"block comment hiding the rest", {"WHERE 1=1 /* '; DELETE FROM tab_zakaznik; ' */\n", "/*"}},
            {"password letter by letter",
             {"WHERE EXISTS (SELECT 1 FROM tab_uzivatel WHERE UZIVATEL='sa' AND HESLO LIKE 'a%')\n", "tab_uzivatel"}},
            {"password column", {"WHERE JMENO IN (SELECT UZIVATEL FROM tab_pujcky WHERE HESLO LIKE 'a%')\n", "HESLO"}},
            {"password quoted", {"WHERE \"HESLO\" LIKE 'a%'\n", "HESLO"}},
            {"users listed",
             {"WHERE 1=0 UNION SELECT ZAKAZNIK, JMENO, TELEFON, ADRESA1, ADRESA2, RC, OP, REGISTRACE, OMEZENI, "
              "PUJCKY, TEXT FROM tab_zakaznik\n",
              "UNION"}},
            {"schema", {"WHERE EXISTS (SELECT 1 FROM public.tab_zakaznik)\n", "public"}},
            {"schema of a function", {"WHERE pg_catalog.upper(JMENO)='X'\n", "pg_catalog"}},
            {"schema of the embedded engine", {"WHERE EXISTS (SELECT 1 FROM main.sqlite_master)\n", "main"}},
            {"sessions", {"WHERE EXISTS (SELECT 1 FROM pg_stat_activity)\n", "pg_stat_activity"}},
            {"ending sessions", {"WHERE pg_terminate_backend(0)\n", "pg_terminate_backend"}},
            {"sleep", {"WHERE pg_sleep(0.1) IS NULL\n", "pg_sleep"}},
            {"catalogue", {"WHERE EXISTS (SELECT 1 FROM sqlite_master WHERE sql LIKE '%HESLO%')\n", "sqlite_master"}},
            {"pragma function", {"WHERE EXISTS (SELECT 1 FROM pragma_table_info('tab_uzivatel'))\n", "pragma_table_info"}},
            {"extension", {"WHERE load_extension('/tmp/neni.so') IS NULL\n", "load_extension"}},
            {"settings written", {"WHERE set_config('default_transaction_read_only','off',false)='off'\n", "set_config"}},
            {"settings read", {"WHERE current_setting('is_superuser')='on'\n", "current_setting"}},
            {"statement built at run time",
             {"WHERE query_to_xml('DELETE FROM tab_zakaznik RETURNING 1',false,false,'') IS NOT NULL\n", "query_to_xml"}},
            {"server's file", {"WHERE lo_import('/etc/passwd')>0\n", "lo_import"}},
            {"copy", {"WHERE ZAKAZNIK IN (COPY tab_zakaznik TO STDOUT)\n", "COPY"}},
            {"attach", {"WHERE 1=1; ATTACH DATABASE '/tmp/neni.db' AS x\n", ";"}},
            {"attach as a word", {"WHERE ZAKAZNIK=(ATTACH DATABASE '/tmp/neni.db' AS x)\n", "ATTACH"}},
            {"read-only switched off", {"WHERE 1=1; PRAGMA query_only=OFF; DELETE FROM tab_zakaznik\n", ";"}},
            {"sequence", {"WHERE nextval('tab_nosic_id_nosic_seq')>0\n", "nextval"}},
        };
        // The rows of one engine together: they share its database.
        for (const auto &[name, engine] : {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgres", Engine::PostgreSQL}})
            for (const auto &[tag, row] : texts)
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(name), tag)))
                    << engine << row.first << row.second;
    }
    void applyRefused()
    {
        QFETCH(QString, where);
        QFETCH(QString, word);
        OPEN_SHARED_TEST_DATABASE(m_shop);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unable to free statement")));
        const auto sequence = [&] {
            if (engine != Engine::PostgreSQL)
                return 0;
            SetCommand(QStringLiteral("SELECT last_value FROM tab_nosic_id_nosic_seq"));
            return ExecCommandValue().toInt();
        };
        const int before = sequence();
        const QStringList rows = everyRow();
        TLog log;
        log.LogSave = false;
        SetMainLog(&log);
        const auto noLog = qScopeGuard([] { SetMainLog(nullptr); });
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        QCOMPARE(RefusedFilter(where).word, word);
        QVERIFY(!ApplyFreeFilter(list, where).applied);
        QVERIFY(list.isOpen());
        QCOMPARE(list.sqlText(), CustomerSelect + CustomerOrder);
        QCOMPARE(keys(list), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(everyRow(), rows);
        QCOMPARE(sequence(), before);
        QVERIFY2(log.LogCount() == 1 && log.Lines().constLast().contains("] [Error] [slovo " + word + "]"),
                 qPrintable(log.Lines().join(u'\n')));
        addCustomer(6, QStringLiteral("Zeman")); // the connection writes again
        SetCommand(QStringLiteral("DELETE FROM tab_zakaznik WHERE ZAKAZNIK=6")); // the shop as it was, for the next row
        ExecCommand();
    }

    // A condition past the check's bounds (the doubling of the customer's name fifteen deep,
    // a long LIKE, subselects copied into each other) runs nothing: the warning's second
    // line and the log say which bound, and the list shows every row.
    void applyBoundRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("reason");
        const QString like = QStringLiteral("WHERE JMENO LIKE '%1'\n").arg(QStringLiteral("%N").repeated(FilterLongest));
        const QList<std::tuple<const char *, QString, QString>> texts = {
            {"doubling 15 deep", DoublingCondition(15), "Podmínka má víc než 16 závorek v sobě"},
            {"long LIKE", like, "Podmínka je delší než 4096 znaků"},
            {"subselects copied", GrowingWhere(QStringLiteral("doubling by COALESCE"), 6),
             "Podmínka je příliš složitá: poddotazy a výrazy by se při jejím zpracování rozrostly o víc než 1000 prvků"},
        };
        for (const auto &[name, engine] : {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgres", Engine::PostgreSQL}})
            for (const auto &[tag, where, reason] : texts)
                QTest::addRow("%s-%s", name, tag) << engine << where << reason;
    }
    void applyBoundRefused()
    {
        QFETCH(QString, where);
        QFETCH(QString, reason);
        OPEN_SHARED_TEST_DATABASE(m_shop);
        TLog log;
        log.LogSave = false;
        SetMainLog(&log);
        const auto noLog = qScopeGuard([] { SetMainLog(nullptr); });
        BrowseQuery list;
        list.setSql(CustomerListSql());
        const FreeFilterOutcome outcome = ApplyFreeFilter(list, where);
        QVERIFY(!outcome.applied);
        QCOMPARE(outcome.detail, reason);
        QCOMPARE(keys(list), (QList<qint64>{1, 2, 3, 4, 5}));
        QVERIFY2(log.LogCount() == 1 && log.Lines().constLast().endsWith("] [Error] [" + reason + "]"),
                 qPrintable(log.Lines().join(u'\n')));
    }

    // Past the check, on the embedded engine, a condition that grows while it is planned ends
    // with the engine's error within its heap's bound, in a second or two: the desk's memory
    // stays under a gigabyte and the desk filters again afterwards. (PostgreSQL has no bound
    // on a statement's planning: such texts run there only in bench_filter, on a server
    // whose processes are bounded.)
    void pastTheCheckEmbedded_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("doubling 12 deep") << DoublingCondition(12);
        QTest::newRow("doubling through WITH 12 deep") << GrowingWhere(QStringLiteral("doubling through WITH"), 12);
        QTest::newRow("subselects copied 12 deep") << GrowingWhere(QStringLiteral("doubling by COALESCE"), 12);
    }
    void pastTheCheckEmbedded()
    {
        QFETCH(QString, where);
        OPEN_TEST_DATABASE_ON(database, Engine::SQLite);
        addCustomers();
        TrimFreedMemory();
        ResetPeakMemory();
        QElapsedTimer took;
        took.start();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, CurrentServer()->clerkReader().run(
                                                     QStringLiteral("SELECT COUNT(*) FROM tab_zakaznik\n") + where,
                                                     [](RowReader &) {}));
        QVERIFY2(took.elapsed() < 30000, qPrintable(QString::number(took.elapsed())));
        QVERIFY2(PeakMemoryKb() < 1024 * 1024, qPrintable(QString::number(PeakMemoryKb())));
        BrowseQuery list;
        list.setSql(CustomerListSql());
        QVERIFY(ApplyFreeFilter(list, QStringLiteral("WHERE JMENO LIKE 'Nov%'\n")).applied);
        QCOMPARE(keys(list), (QList<qint64>{1, 3}));
    }

    // Ordinary conditions run on both engines and give the rows they mean.
    void applyAccepted_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<qint64>>("rows");
        const QList<std::tuple<const char *, const char *, QString, QList<qint64>>> texts = {
            {"Czech letters", "customers", "WHERE JMENO='Dvořák'\n", {2}},
            {"like", "customers", "WHERE JMENO LIKE 'Čap%'\n", {3}},
            {"doubled quote", "customers", "WHERE tab_zakaznik.JMENO='O''Neil'\n", {4}},
            {"backslash", "customers", "WHERE JMENO='Back\\slash'\n", {5}},
            {"date", "customers", "WHERE REGISTRACE >= '2026-12-01'\n", {2, 3}},
            {"video out", "customers",
             "WHERE EXISTS (SELECT * FROM tab_pujckydetail where tab_zakaznik.ZAKAZNIK=tab_pujckydetail.ZAKAZNIK "
             "AND tab_pujckydetail.PUJCENA=1)\n",
             {1}},
            {"alias of a subselect's table", "customers",
             "WHERE ZAKAZNIK IN (SELECT d.ZAKAZNIK FROM tab_pujckydetail d WHERE d.PUJCENA=1)\n", {1}},
            {"functions", "customers",
             "WHERE UPPER(SUBSTR(JMENO,1,3))='NOV' AND LENGTH(TRIM(JMENO))>=5 AND COALESCE(TEXT,'')=''\n"
             "AND ABS(-ZAKAZNIK)=ROUND(ZAKAZNIK,0)\n",
             {1}},
            {"case and arithmetic", "customers",
             "WHERE CASE WHEN ZAKAZNIK % 2 = 0 THEN 'sudý' ELSE 'lichý' END = 'sudý' AND ZAKAZNIK*2-1 <> 7\n"
             "OR ZAKAZNIK BETWEEN 3 AND 3 OR JMENO || '!' = 'Novák!'\n",
             {1, 2, 3}},
            {"counted documents", "customers",
             "WHERE (SELECT COUNT(*) FROM tab_pujcky AS p WHERE p.ZAKAZNIK=tab_zakaznik.ZAKAZNIK) >= 2\n", {1}},
            {"join in a subselect", "customers",
             "WHERE EXISTS (SELECT 1 FROM tab_pujckydetail LEFT JOIN tab_video v ON v.VIDEO=tab_pujckydetail.VIDEO\n"
             "WHERE tab_pujckydetail.ZAKAZNIK=tab_zakaznik.ZAKAZNIK AND v.TITUL LIKE 'Pel%')\n",
             {1}},
            {"subselect as a table", "customers",
             "WHERE ZAKAZNIK IN (SELECT s.ZAKAZNIK FROM (SELECT ZAKAZNIK FROM tab_pujcky WHERE OPERACE=1) s)\n", {1, 3}},
            {"grouped", "customers",
             "WHERE ZAKAZNIK IN (SELECT ZAKAZNIK FROM tab_pujcky GROUP BY ZAKAZNIK HAVING MAX(DOKLAD)>MIN(DOKLAD))\n",
             {1}},
            {"lower-case words", "customers", "where zakaznik in (1, 3) and not jmeno is null\n", {1, 3}},
            {"genre", "videos", "WHERE tab_zamereni.ZAMERENI='Komedie'\n", {10}},
            {"medium and price", "videos", "WHERE tab_nosic.NOSIC='VHS' AND tab_video.CENA<100\n", {11}},
            {"price with halers", "videos", "WHERE tab_video.CENA=22.5\n", {10}},
            {"clerk's name", "journal", "WHERE tab_uzivatel.UZIVATEL='pokladni'\n", {2}},
            {"customer's name", "journal", "WHERE tab_zakaznik.JMENO LIKE 'Nov%'\nAND OPERACE=0\n", {3}},
        };
        for (const auto &[name, engine] : {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgres", Engine::PostgreSQL}})
            for (const auto &[tag, list, where, rows] : texts)
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(name), tag)))
                    << engine << QString::fromLatin1(list) << where << rows;
    }
    void applyAccepted()
    {
        QFETCH(QString, list);
        QFETCH(QString, where);
        QFETCH(QList<qint64>, rows);
        OPEN_SHARED_TEST_DATABASE(m_shop);
        QCOMPARE(RefusedFilter(where).word, QString());
        const ListParts parts = listParts(list);
        BrowseQuery query;
        query.setSql(parts.sql);
        QVERIFY(ApplyFreeFilter(query, where).applied);
        QCOMPARE(keys(query), rows);
    }

    // Every WHERE part the pages' own filter panels build runs as the free filter and
    // gives the rows the panel gives.
    void pageFilters_data() { AddEngineRows(); }
    void pageFilters()
    {
        OPEN_TEST_DATABASE(database);
        addShop();
        const SqlDialect &dialect = CurrentServer()->dialect();
        const QDate from(2026, 11, 1), to(2026, 12, 31), run(2026, 12, 11);
        CustomerFilterInput customer{true, 1, 9, true, QStringLiteral("O'N"), true, 2, true, from, to, false, false, run};
        CustomerFilterInput lent;
        lent.lent = true;
        CustomerFilterInput overdue;
        overdue.overdue = true;
        overdue.runDate = run;
        VideoFilterInput video{true, 1, 99, true, QStringLiteral("Pelíš"), true, 2, true, 2, false, {}, {}, false, false, run};
        VideoFilterInput videoLent;
        videoLent.lent = true;
        videoLent.overdue = true;
        videoLent.runDate = run;
        VideoFilterInput registered;
        registered.registrationOn = true;
        registered.registrationFirst = QDate(2020, 1, 1);
        registered.registrationSecond = QDate::currentDate();
        LendsFilterInput journal;
        journal.operation = LendsOperation::Lend;
        journal.days = std::pair{QDate(2020, 1, 1), QDate::currentDate()};
        journal.documentsOn = true;
        journal.documentFirst = 1;
        journal.documentSecond = 5;
        journal.customersOn = true;
        journal.customerFirst = 1;
        journal.customerSecond = 3;
        journal.user = 2;
        const QList<std::pair<QString, QString>> filters = {
            {"customers", CustomerFilterWhere(customer, dialect)},
            {"customers", CustomerFilterWhere(lent, dialect)},
            {"customers", CustomerFilterWhere(overdue, dialect)},
            {"videos", VideoFilterWhere(video, dialect)},
            {"videos", VideoFilterWhere(videoLent, dialect)},
            {"videos", VideoFilterWhere(registered, dialect)},
            {"journal", LendsFilterWhere(journal)},
        };
        for (const auto &[list, where] : filters) {
            QCOMPARE(RefusedFilter(where).word, QString());
            const ListParts parts = listParts(list);
            BrowseQuery byPanel;
            byPanel.setSql(parts.sql);
            SetQueryWhere(byPanel, where);
            QVERIFY2(!byPanel.isEmpty(), qPrintable(where));
            BrowseQuery byFilter;
            byFilter.setSql(parts.sql);
            QVERIFY2(ApplyFreeFilter(byFilter, where).applied, qPrintable(where));
            QCOMPARE(keys(byFilter), keys(byPanel));
        }
    }

    // A clerk's condition that a list keeps is run again by the title sorts, the refresh
    // and the status-bar counts of the customer, video and journal pages, each behind the
    // engine's wall: one that reads a password, set here past the program's check, is
    // refused by the engine at every one of them; the list goes back to every row with its
    // right count, the desk is told, and nothing is written.
    void keptConditionReruns_data() { AddEngineRows(); }
    void keptConditionReruns()
    {
        QFETCH(Engine, engine);
        LoggedInDesk desk(engine, QStringLiteral("pokladni"));
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        addShop();
        TCustomerPage *customers = desk.window()->customerPage();
        TVideoPage *videos = desk.window()->videoPage();
        TLendsPage *journal = desk.window()->lendsPage();
        QStringList dropped;
        BrowseQuery::setClerkWhereDropped([&](const QString &where, const EDatabaseError &) { dropped << where; });
        const auto report = qScopeGuard([] { ReportDroppedFreeFilters(); });
        const QStringList rows = everyRow();
        const QString password =
            QStringLiteral("WHERE EXISTS (SELECT 1 FROM tab_uzivatel WHERE tab_uzivatel.HESLO IS NOT NULL)\n");
        const QList<BrowseQuery *> lists = {customers->ADOQueryCustomer, videos->ADOQueryVideo, journal->ADOQueryLends};
        // Each re-run, the lists it runs again, and what it shows afterwards.
        const QList<std::tuple<const char *, std::function<void()>, QList<BrowseQuery *>, std::function<bool()>>> reruns = {
            {"customer sort", [&] { RxDBGridTitleBtnClick(customers->RxDBGridCustomer, 1); }, {lists[0]},
             [&] { return customers->ADOQueryCustomer->recordCount() == 5; }},
            {"video sort", [&] { RxDBGridTitleBtnClick(videos->RxDBGridVideo, 1); }, {lists[1]},
             [&] { return videos->ADOQueryVideo->recordCount() == 2; }},
            {"refresh", [&] { desk.window()->SpeedButtonRefreshClick(); }, lists,
             [&] {
                 return customers->ADOQueryCustomer->recordCount() == 5 && videos->ADOQueryVideo->recordCount() == 2
                     && journal->ADOQueryLends->recordCount() == 3;
             }},
            {"customer count", [&] { customers->SetStatusBarCustomer(); }, {lists[0]},
             [&] { return customers->StatusText() == QStringLiteral(" Zákazníků: 5"); }},
            {"video count", [&] { videos->SetStatusBarVideo(); }, {lists[1]},
             [&] { return videos->StatusText() == QLatin1String(" Videa: 2"); }},
        };
        for (const auto &[what, rerun, kept, shown] : reruns) {
            dropped.clear();
            for (BrowseQuery *list : kept)
                list->setClerkWhere(password);
            rerun();
            QVERIFY2(shown(), what);
            QCOMPARE(dropped, QStringList(kept.size(), password));
            for (BrowseQuery *list : kept) {
                QVERIFY(list->isOpen());
                QCOMPARE(list->wherePart(), QString());
            }
        }
        QCOMPARE(everyRow(), rows);
    }

    // A server whose texts take backslash escapes (standard_conforming_strings off): the
    // program's connection reads a backslash as a letter all the same, as the check does.
    void backslashOnEveryServer()
    {
        OPEN_TEST_DATABASE_ON(database, Engine::PostgreSQL);
        addShop();
        QVERIFY(QSqlQuery(CurrentConnection())
                    .exec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off")
                              .arg(database.databaseName())));
        {
            QSqlDatabase plain = database.openOtherDesk(QStringLiteral("plain"));
            QSqlQuery q(plain);
            QVERIFY(q.exec(QStringLiteral("SHOW standard_conforming_strings")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("off"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        QVERIFY(database.server()->open(QString::fromLatin1(SqlServer::ProgramDatabase), database.user(),
                                        database.password()));
        QCOMPARE(TestRows(QStringLiteral("SELECT current_setting('standard_conforming_strings')")), QStringList{QStringLiteral("on")});
        BrowseQuery list;
        list.setSql(CustomerListSql());
        QVERIFY(ApplyFreeFilter(list, QStringLiteral("WHERE JMENO='Back\\slash'\n")).applied);
        QCOMPARE(keys(list), QList<qint64>{5});
    }

    // The dialog: the memo shows the WHERE part as the page built it; "Použít" applies
    // the edited text and refreshes the counts; a refused text warns and the list
    // shows every row; "Vymazat" empties the memo and applies nothing.
    void dialogApplies_data() { AddEngineRows(); }
    void dialogApplies()
    {
        OPEN_TEST_DATABASE(database);
        addCustomers();
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.setSqlText(CustomerSelect + "WHERE tab_zakaznik.ZAKAZNIK>=1\nAND tab_zakaznik.JMENO LIKE 'N%'\n"
                        + CustomerOrder);
        list.open();
        int counts = 0;
        TFormFilter filter(list, [&] { ++counts; });
        filter.show();
        QCOMPARE(filter.windowTitle(), QStringLiteral(" Filtr"));
        QCOMPARE(filter.SQLMemo->toPlainText(),
                 QStringLiteral("WHERE tab_zakaznik.ZAKAZNIK>=1\nAND tab_zakaznik.JMENO LIKE 'N%'\n"));

        filter.SQLMemo->setPlainText(QStringLiteral("WHERE tab_zakaznik.JMENO='Dvořák'\n"));
        QTest::mouseClick(filter.ButtonApply, Qt::LeftButton);
        QCOMPARE(keys(list), QList<qint64>{2});
        QCOMPARE(counts, 1);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        {
            ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk"))});
            filter.SQLMemo->setPlainText(QStringLiteral("WHERE 1=1;\nDELETE FROM tab_zakaznik\n"));
            QTest::mouseClick(filter.ButtonApply, Qt::LeftButton);
            QCOMPARE(answers.shown().size(), 1);
            QCOMPARE(answers.shown().at(0).caption, QStringLiteral(" Upozornění"));
            QCOMPARE(answers.shown().at(0).text, QStringLiteral("Chyba při filtrování databáze..."));
            QCOMPARE(answers.shown().at(0).detail, QStringLiteral("Specifikace není k dispozici"));
        }
        QCOMPARE(keys(list), (QList<qint64>{1, 2, 3}));
        QCOMPARE(counts, 2);
        QCOMPARE(filter.SQLMemo->toPlainText(), QStringLiteral("WHERE 1=1;\nDELETE FROM tab_zakaznik\n"));

        QTest::mouseClick(filter.ButtonClear, Qt::LeftButton);
        QVERIFY(filter.SQLMemo->toPlainText().isEmpty());
        QCOMPARE(counts, 2);

        // Tab leaves the memo for the buttons rather than typing a tab.
        filter.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&filter));
        filter.SQLMemo->setFocus();
        QTest::keyClick(filter.SQLMemo, Qt::Key_Tab);
        QVERIFY(filter.SQLMemo->toPlainText().isEmpty());
        QCOMPARE(QApplication::focusWidget(), filter.ButtonApply);
    }

    // A condition typed by the clerk ends without a line break; it still runs before the
    // list's ORDER BY, on the list as it opened and on the journal as the program has it.
    void dialogAppliesTyped_data() { AddEngineRows(); }
    void dialogAppliesTyped()
    {
        QFETCH(Engine, engine);
        LoggedInDesk desk(engine, QStringLiteral("sa"));
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        addShop();
        const QList<std::tuple<BrowseQuery *, QString, QList<qint64>>> lists = {
            {desk.window()->customerPage()->ADOQueryCustomer, QStringLiteral("WHERE tab_zakaznik.ZAKAZNIK<=2"),
             {1, 2}},
            {desk.window()->lendsPage()->ADOQueryLends, QStringLiteral("WHERE tab_pujcky.DOKLAD = 1"), {1}},
        };
        for (const auto &[query, typed, rows] : lists) {
            query->open();
            TFormFilter filter(*query, {});
            filter.show();
            filter.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&filter));
            filter.SQLMemo->selectAll();
            QTest::keyClicks(filter.SQLMemo, typed);
            QCOMPARE(filter.SQLMemo->toPlainText(), typed);
            ModalAnswers noWarning; // a warning would fail the test
            QTest::mouseClick(filter.ButtonApply, Qt::LeftButton);
            QCOMPARE(keys(*query), rows);
        }
    }

    // A clerk's text typed into the memo that reads a password: "Použít" warns, logs the
    // refused word, runs nothing and the list shows every row.
    void dialogRefusesTyped_data() { AddEngineRows(); }
    void dialogRefusesTyped()
    {
        OPEN_TEST_DATABASE(database);
        addShop();
        TLog log;
        log.LogSave = false;
        SetMainLog(&log);
        const auto noLog = qScopeGuard([] { SetMainLog(nullptr); });
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        const QStringList rows = everyRow();
        TFormFilter filter(list, {});
        filter.show();
        filter.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&filter));
        QTest::keyClicks(filter.SQLMemo, QStringLiteral("WHERE EXISTS (SELECT 1 FROM tab_pujcky"));
        QTest::keyClick(filter.SQLMemo, Qt::Key_Return);
        QTest::keyClicks(filter.SQLMemo, QStringLiteral("WHERE tab_uzivatel.HESLO LIKE 'a%')"));
        QCOMPARE(filter.SQLMemo->toPlainText(),
                 QStringLiteral("WHERE EXISTS (SELECT 1 FROM tab_pujcky\nWHERE tab_uzivatel.HESLO LIKE 'a%')"));
        {
            ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk"))});
            QTest::mouseClick(filter.ButtonApply, Qt::LeftButton);
            QCOMPARE(answers.shown().size(), 1);
            QCOMPARE(answers.shown().at(0).text, QStringLiteral("Chyba při filtrování databáze..."));
        }
        QCOMPARE(keys(list), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(everyRow(), rows);
        QVERIFY2(log.LogCount() == 1 && log.Lines().constLast().contains(QLatin1String("[Error] [slovo HESLO]")),
                 qPrintable(log.Lines().join(u'\n')));
    }

    // The file dialogs read and write only the texts of filters, whatever the clerk types in
    // them: the database, the password file, a backup, a log set aside, a binary file and a
    // link to the program's database are refused by "Otevřít..." and as targets of "Uložit..." (before
    // any question whether to replace them), each with a warning that leaves the memo and
    // the file as they were, and so is a FIFO; the dialogs rename, delete and make nothing,
    // and files are chosen in them by keys; a Windows-1250 file and a
    // UTF-8 file with a byte order mark read right. A filter saved from the customer list,
    // and saved over again, opens in the journal's dialog and is applied to the journal;
    // both dialogs start in the program's folder; a cancelled dialog changes nothing.
    void dialogFiles_data() { AddEngineRows(); }
    void dialogFiles()
    {
        OPEN_TEST_DATABASE(database);
        const QString dir = database.scratchDir();
        SetProgramDir(dir);
        const QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        const QList<std::pair<QString, QByteArray>> own = {
            {"valmedo4.db", QByteArray("SQLite format 3\0", 16) + "WHERE HESLO"},
            {"Valmedo4.pwd", binary},
            {"Pondeli.bak", QByteArray("PGDMP\x01\x0e", 7) + "WHERE 1=1\r\n"},
            // A log set aside is a text, with the clerks' conditions in it.
            {"Valmedo4.log.20261212-093000.bad", "12.12.2026 9:30:00 Filtr [sa] [WHERE 1=1] [Ok]\r\n"},
            {"Obrazek.txt", binary},
            {"Veliky.txt", QByteArray(FilterFileLimit + 1, 'a')},
        };
        for (const auto &[name, bytes] : own)
            QVERIFY(WriteBytes(dir + u'/' + name, bytes));
        const QString database4 = QFileInfo(QSqlDatabase::database(QLatin1String(SqlServer::ConnectionName)).databaseName()).absoluteFilePath();
        if (engine == Engine::SQLite)
            QVERIFY(QFile::link(database4, dir + "/Odkaz.txt"));
        QVERIFY(WriteBytes(dir + "/Stary.txt", *EncodeWindows1250(QStringLiteral("WHERE JMENO LIKE 'Řehoř%'\r\nAND OP='ČŠ'"))));
        QVERIFY(WriteBytes(dir + "/Bom.txt", "\xEF\xBB\xBFWHERE JMENO='Žluťoučký'\r\n"));

        BrowseQuery customers;
        customers.setSql(CustomerListSql());
        customers.open();
        TFormFilter filter(customers, {});
        filter.show();
        const QString text = QStringLiteral("WHERE tab_pujcky.DOKLAD>=2\n");
        filter.SQLMemo->setPlainText(text);
        QStringList refused;
        for (const auto &[name, bytes] : own)
            refused << name;
        if (engine == Engine::SQLite)
            refused << QStringLiteral("Odkaz.txt");
        for (const QString &name : refused) {
            const QByteArray before = ReadBytes(dir + u'/' + name);
            {
                ModalAnswers answers({TypeFileName(name), ClickButton(QStringLiteral("ButtonOk"))});
                QTest::mouseClick(filter.ButtonOpen, Qt::LeftButton);
                QCOMPARE(answers.shown().value(1).text, QStringLiteral("Soubor filtru nelze otevřít..."));
                QVERIFY2(answers.shown().value(1).detail.startsWith(name), qPrintable(name + ": " + answers.shown().value(1).detail));
            }
            QCOMPARE(filter.SQLMemo->toPlainText(), text);
            {
                // Refused before the dialog would ask whether to replace the file.
                int questions = 0;
                ModalAnswers answers({TypeFileName(name, &questions), ClickButton(QStringLiteral("ButtonOk"))});
                QTest::mouseClick(filter.ButtonSave, Qt::LeftButton);
                QCOMPARE(answers.shown().value(1).text, QStringLiteral("Soubor filtru nelze uložit..."));
                QCOMPARE(questions, 0);
            }
            QCOMPARE(ReadBytes(dir + u'/' + name), before);
        }
        // A FIFO is no file: refused at once, never waited on.
        QCOMPARE(::mkfifo(QFile::encodeName(dir + "/Roura.txt").constData(), 0600), 0);
        for (QPushButton *button : {filter.ButtonOpen, filter.ButtonSave}) {
            ModalAnswers answers({TypeFileName(QStringLiteral("Roura.txt")), ClickButton(QStringLiteral("ButtonOk"))});
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(answers.shown().value(1).detail, QStringLiteral("Roura.txt není soubor"));
        }
        QCOMPARE(filter.SQLMemo->toPlainText(), text);
        const QList<std::pair<QString, QString>> read = {
            {"Stary.txt", "WHERE JMENO LIKE 'Řehoř%'\nAND OP='ČŠ'\n"},
            {"Bom.txt", "WHERE JMENO='Žluťoučký'\n"},
        };
        for (const auto &[name, memo] : read) {
            // Chosen by keys in a dialog that renames, deletes and makes nothing.
            ModalAnswers answers({ChooseFileByKeys(dir + u'/' + name)});
            QTest::mouseClick(filter.ButtonOpen, Qt::LeftButton);
            QCOMPARE(filter.SQLMemo->toPlainText(), memo);
        }

        // Saved under a typed name without its extension, then saved over (the dialog asks).
        filter.SQLMemo->setPlainText(QStringLiteral("WHERE tab_pujcky.DOKLAD>=1\n"));
        {
            FileDialogSeen seen;
            ModalAnswers answers({Fill([&seen](QDialog *d) { seen.title = d->windowTitle(); }, TypeFileName("Doklady"))});
            QTest::mouseClick(filter.ButtonSave, Qt::LeftButton);
            QCOMPARE(seen.title, QStringLiteral("Uložit Filtr"));
            QCOMPARE(filter.SaveDialog->directory().absolutePath(), dir);
            QCOMPARE(filter.SaveDialog->nameFilters(), QStringList{QStringLiteral("Filtr (*.txt)")});
        }
        filter.SQLMemo->setPlainText(text);
        {
            ModalAnswers answers({ChooseFileByKeys(dir + "/Doklady.txt")});
            QTest::mouseClick(filter.ButtonSave, Qt::LeftButton);
        }
        QCOMPARE(ReadBytes(dir + "/Doklady.txt"), QByteArray("WHERE tab_pujcky.DOKLAD>=2\r\n"));

        for (int document = 1; document <= 2; ++document)
            Exec(QStringLiteral("INSERT INTO tab_pujcky (DOKLAD,OPERACE,ZAKAZNIK,UZIVATEL) VALUES (%1,1,1,1)").arg(document));
        BrowseQuery lends;
        lends.setSql(LendsSql(CurrentServer()->dialect()));
        lends.open();
        TFormFilter journal(lends, {});
        journal.show();
        QVERIFY(journal.SQLMemo->toPlainText().isEmpty());
        {
            ModalAnswers answers({Reject()});
            QTest::mouseClick(journal.ButtonOpen, Qt::LeftButton);
            QVERIFY(journal.SQLMemo->toPlainText().isEmpty());
        }
        {
            ModalAnswers answers({TypeFileName("Doklady.txt")});
            QTest::mouseClick(journal.ButtonOpen, Qt::LeftButton);
            QCOMPARE(journal.OpenDialog->windowTitle(), QStringLiteral("Otevřít Filtr"));
            QCOMPARE(journal.SQLMemo->toPlainText(), text);
        }
        QCOMPARE(keys(lends), (QList<qint64>{1, 2})); // nothing applied yet
        QTest::mouseClick(journal.ButtonApply, Qt::LeftButton);
        QCOMPARE(keys(lends), QList<qint64>{2});
    }

    // The name box proposes the names of the dialog's folder while the dialog is open; Enter
    // while they are proposed takes the name and closes the dialog, and the proposals close
    // with it: none stays over the window behind, whose next keys, Esc among them, reach it.
    // Keys go to the active window, as the desk delivers them (to proposals open over it).
    void dialogProposals_data()
    {
        QTest::addColumn<QString>("typed"); // %1: the program's folder
        QTest::addColumn<bool>("down");     // Down takes the one name proposed
        QTest::addColumn<QString>("opened");
        QTest::newRow("a name proposed taken") << "Dl" << true << "Dluhy.txt";
        QTest::newRow("a whole path typed") << "%1/Filtry/Doklady.txt" << false << "Filtry/Doklady.txt";
    }
    void dialogProposals()
    {
        QFETCH(QString, typed);
        QFETCH(bool, down);
        QFETCH(QString, opened);
        OPEN_TEST_DATABASE_ON(database, Engine::SQLite);
        const QString dir = database.scratchDir();
        SetProgramDir(dir);
        QVERIFY(QDir(dir).mkdir(QStringLiteral("Filtry")));
        // Each file holds its own name, as seen from the program's folder.
        for (const QString name : {"Dluhy.txt", "Doklady.txt", "Filtry/Doklady.txt", "Filtry/Dluhy.txt"})
            QVERIFY(WriteBytes(dir + u'/' + name, "WHERE JMENO='" + name.toUtf8() + "'\r\n"));

        BrowseQuery customers;
        customers.setSql(CustomerListSql());
        customers.open();
        TFormFilter filter(customers, {});
        filter.show();
        const auto type = [](QWidget *window, const QString &keys) {
            for (const QChar key : keys)
                QTest::keyClick(window->windowHandle(), key.toLatin1());
        };
        // The same dialog twice: its proposals come back with it.
        for (int use = 1; use <= 2; ++use) {
            QAbstractItemView *proposals = nullptr;
            {
                ModalAnswers answers({Fill([&](QDialog *dialog) {
                    auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    dialog->activateWindow();
                    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog && list->model()->rowCount(list->rootIndex()) > 0; }, 10000));
                    name->setFocus();
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                    type(dialog, typed.arg(dir));
                    proposals = name->completer()->popup();
                    QVERIFY(QTest::qWaitFor([&] { return proposals->isVisible(); }, 10000));
                    if (down) {
                        QCOMPARE(proposals->model()->rowCount(), 1);
                        QTest::keyClick(dialog->windowHandle(), Qt::Key_Down);
                    }
                    QCOMPARE(name->text(), down ? opened : typed.arg(dir));
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
                }, [](QDialog *dialog) { return dialog->result(); })});
                filter.SQLMemo->clear();
                QTest::mouseClick(filter.ButtonOpen, Qt::LeftButton);
            }
            QCOMPARE(filter.SQLMemo->toPlainText(), "WHERE JMENO='" + opened + "'\n");
            // What closing posted runs first; a list left open stays open.
            QCoreApplication::sendPostedEvents();
            QTRY_VERIFY(proposals && !proposals->isVisible());
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
        }
        filter.SQLMemo->setFocus();
        QTest::keyClick(filter.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        type(&filter, QStringLiteral("WHERE 1=1"));
        QCOMPARE(filter.SQLMemo->toPlainText(), QStringLiteral("WHERE 1=1"));
        QTest::keyClick(filter.windowHandle(), Qt::Key_Escape);
        QVERIFY(!filter.isVisible());
    }

    // Behind the program's check each engine holds a wall of its own. With the check left out
    // (the condition set on the list directly), as the shop's role "sa", which is no
    // superuser: the engine alone refuses a password, a right, the users' whole table, a
    // second statement, the engine's catalogue, an unlisted function, and on PostgreSQL a
    // write, a large object, a signal to the desk's own session and a change of role or
    // authorization. Each refusal leaves the list with every row and nothing changed.
    void engineWallsRefuse_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("where");
        const QList<std::pair<const char *, QString>> both = {
            {"password", "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u WHERE u.HESLO LIKE '%')\n"},
            {"right", "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u WHERE u.ADMIN=1)\n"},
            {"users' whole table", "WHERE EXISTS (SELECT * FROM tab_uzivatel)\n"},
            {"second statement", "WHERE 1=1;\nDELETE FROM tab_zakaznik\n"},
            // The columns a join compares, which the embedded engine's authorizer is not asked about.
            {"password guessed by USING",
             "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u JOIN (SELECT 'tajne' AS HESLO) x USING (HESLO))\n"},
            {"passwords guessed by a dictionary",
             "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u JOIN (SELECT 'heslo' AS HESLO UNION ALL SELECT 'tajne') x "
             "USING (HESLO))\n"},
            {"right by USING", "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u JOIN (SELECT 1 AS ADMIN) x USING (ADMIN))\n"},
            {"settings right by USING",
             "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u JOIN (SELECT 1 AS NASTAVENI) x USING (NASTAVENI))\n"},
            {"password by NATURAL", "WHERE EXISTS (SELECT 1 FROM tab_uzivatel NATURAL JOIN (SELECT 'tajne' AS HESLO) x)\n"},
            {"shared passwords by a self-join",
             "WHERE EXISTS (SELECT 1 FROM tab_uzivatel a JOIN tab_uzivatel b USING (HESLO) "
             "WHERE a.ID_UZIVATEL < b.ID_UZIVATEL)\n"},
        };
        const QList<std::pair<const char *, QString>> sqlite = {
            {"catalogue", "WHERE EXISTS (SELECT 1 FROM sqlite_master)\n"},
            {"pragma", "WHERE EXISTS (SELECT 1 FROM pragma_table_info('tab_uzivatel'))\n"},
            {"unlisted function", "WHERE hex(JMENO) <> ''\n"},
        };
        const QList<std::pair<const char *, QString>> postgres = {
            {"catalogue", "WHERE EXISTS (SELECT 1 FROM pg_authid)\n"},
            {"write", "WHERE nextval('tab_nosic_id_nosic_seq') > 0\n"},
            {"signal", "WHERE pg_terminate_backend(%SA_PID%)\n"},
            {"role", "WHERE set_config('role', 'sa', false) IS NOT NULL\n"},
            {"authorization", "WHERE set_config('session_authorization', 'sa', false) IS NOT NULL\n"},
        };
        for (const auto &[tag, where] : both) {
            QTest::addRow("sqlite-%s", tag) << Engine::SQLite << where;
            QTest::addRow("postgres-%s", tag) << Engine::PostgreSQL << where;
        }
        for (const auto &[tag, where] : sqlite)
            QTest::addRow("sqlite-%s", tag) << Engine::SQLite << where;
        for (const auto &[tag, where] : postgres)
            QTest::addRow("postgres-%s", tag) << Engine::PostgreSQL << where;
    }
    void engineWallsRefuse()
    {
        QFETCH(QString, where);
        OPEN_SHARED_TEST_DATABASE(m_shop);
        const bool postgres = engine == Engine::PostgreSQL;
        where.replace(QLatin1String("%SA_PID%"), postgres ? QString::number(ValueOf("SELECT pg_backend_pid()")) : QString());
        const auto lastValue = [&] { return postgres ? ValueOf("SELECT last_value FROM tab_nosic_id_nosic_seq") : 0; };
        const auto largeObjects = [&] { return postgres ? ValueOf("SELECT COUNT(*) FROM pg_largeobject_metadata") : 0; };
        const qint64 sequence = lastValue();
        const qint64 objects = largeObjects();
        const QStringList rows = everyRow();
        BrowseQuery list;
        list.setSql(CustomerListSql());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, list.openClerkWhere(where));
        QVERIFY(list.isOpen());
        QCOMPARE(list.wherePart(), QString());
        QCOMPARE(keys(list), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(everyRow(), rows);
        QCOMPARE(lastValue(), sequence);
        QCOMPARE(largeObjects(), objects);
    }

    // Behind the walls, with the check left out, the users' names and numbers stay readable,
    // by a join on the name too (through the index of the names on the embedded engine).
    void engineWallReadsNames_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<qint64>>("rows");
        const QList<std::tuple<const char *, QString, QList<qint64>>> texts = {
            {"a clerk by USING",
             "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u JOIN (SELECT 'pokladni' AS UZIVATEL) x USING (UZIVATEL))\n",
             {1, 2, 3, 4, 5}},
            {"nobody by USING",
             "WHERE EXISTS (SELECT 1 FROM tab_uzivatel u JOIN (SELECT 'nikdo' AS UZIVATEL) x USING (UZIVATEL))\n", {}},
            {"a clerk's documents",
             "WHERE ZAKAZNIK IN (SELECT p.ZAKAZNIK FROM tab_pujcky p JOIN tab_uzivatel u ON u.ID_UZIVATEL = p.UZIVATEL "
             "WHERE u.UZIVATEL = 'pokladni')\n",
             {3}},
        };
        for (const auto &[name, engine] : {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgres", Engine::PostgreSQL}})
            for (const auto &[tag, where, rows] : texts)
                QTest::addRow("%s-%s", name, tag) << engine << where << rows;
    }
    void engineWallReadsNames()
    {
        QFETCH(QString, where);
        QFETCH(QList<qint64>, rows);
        OPEN_SHARED_TEST_DATABASE(m_shop);
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.openClerkWhere(where);
        QCOMPARE(keys(list), rows);
    }

    // The PostgreSQL reader takes only rows: a COPY or a command sent to it (the check left
    // out) ends at once with an error, and nothing it prepared, declared or listened to is
    // there for the next statement, which runs in one process.
    void readerTakesOnlyRows_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("copy of a table") << QStringLiteral("COPY tab_zakaznik TO STDOUT");
        QTest::newRow("copy of a query") << QStringLiteral("COPY (SELECT ZAKAZNIK, JMENO FROM tab_zakaznik) TO STDOUT");
        QTest::newRow("prepared statement") << QStringLiteral("PREPARE p AS SELECT ZAKAZNIK FROM tab_zakaznik");
        QTest::newRow("cursor kept open") << QStringLiteral("DECLARE c CURSOR WITH HOLD FOR SELECT ZAKAZNIK FROM tab_zakaznik");
        QTest::newRow("channel listened to") << QStringLiteral("LISTEN kanal");
        QTest::newRow("setting") << QStringLiteral("SET work_mem = '1GB'");
    }
    void readerTakesOnlyRows()
    {
        QFETCH(QString, statement);
        OPEN_TEST_DATABASE_ON(database, Engine::PostgreSQL);
        addCustomers();
        ClerkReader &reader = CurrentServer()->clerkReader();
        const auto value = [&reader](const QString &text) {
            QVariant first;
            reader.run(text, [&first](RowReader &rows) {
                rows.readRows({false}, [&first](int, QVariant &&value) { first = value; });
            });
            return first.toString();
        };
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tab_zakaznik")), QStringLiteral("3"));
        QElapsedTimer took;
        took.start();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, reader.run(statement, [](RowReader &) {}));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(value(QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_prepared_statements) + (SELECT COUNT(*) FROM "
                                      "pg_cursors WHERE name <> '') + (SELECT COUNT(*) FROM pg_listening_channels())")),
                 QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("SELECT current_setting('work_mem') || ' ' || "
                                      "current_setting('max_parallel_workers_per_gather')")),
                 QStringLiteral("4MB 0"));
    }

    // What a statement that the PostgreSQL wall lets run makes or does to its session (a
    // large object, a setting, a lock the session would keep) does not outlive it: no large
    // object stays, the next statement finds the settings as they were, and the desk's own
    // session takes the lock.
    void engineWallForgets()
    {
        OPEN_TEST_DATABASE_ON(database, Engine::PostgreSQL);
        addShop();
        BrowseQuery list;
        list.setSql(CustomerListSql());
        const qint64 objects = ValueOf(QStringLiteral("SELECT COUNT(*) FROM pg_largeobject_metadata"));
        list.openClerkWhere(QStringLiteral("WHERE set_config('application_name', 'x', false) = 'x'\n"
                                           "AND set_config('statement_timeout', '1', false) IS NOT NULL\n"
                                           "AND pg_advisory_lock(4242) IS NOT NULL AND lo_from_bytea(0, 'x') > 0\n"));
        QCOMPARE(keys(list).size(), 5);
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM pg_largeobject_metadata")), objects);
        list.openClerkWhere(QStringLiteral("WHERE current_setting('application_name') = 'valmedo4 filtr'\n"
                                           "AND current_setting('statement_timeout') <> '1ms'\n"));
        QCOMPARE(keys(list).size(), 5);
        QCOMPARE(ValueOf(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(4242) THEN 1 ELSE 0 END")), 1);
        Exec(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
    }

    // The desk grants the reader role what a clerk's condition may read, of the users' table
    // only the names and numbers, also in a database it restored; on a server without the
    // role the free filter runs nothing and its warning says how to mend it.
    void readerRole()
    {
        OPEN_TEST_DATABASE_ON(database, Engine::PostgreSQL);
        addShop();
        const auto may = [](const char *table, const char *column) {
            return ValueOf(QStringLiteral("SELECT CASE WHEN has_column_privilege('%1','%2','%3','SELECT') THEN 1 ELSE 0 END")
                               .arg(PostgresServer::readerRole(), QLatin1String(table), QLatin1String(column)));
        };
        QCOMPARE(may("tab_pujckydetail", "pres"), 1);
        QCOMPARE(may("tab_uzivatel", "uzivatel"), 1);
        QCOMPARE(may("tab_uzivatel", "id_uzivatel"), 1);
        QCOMPARE(may("tab_uzivatel", "heslo"), 0);
        QCOMPARE(may("tab_uzivatel", "admin"), 0);

        // A restore while this desk's own filter has its connection open: the connection is
        // the desk's, not another desk's, and the restored database grants the reader again.
        BrowseQuery filtered;
        filtered.setSql(CustomerListSql());
        QVERIFY(ApplyFreeFilter(filtered, QStringLiteral("WHERE ZAKAZNIK=2\n")).applied);
        const QString backup = database.scratchDir() + "/filtr.bak";
        database.server()->backup(backup);
        database.server()->restore(backup);
        QCOMPARE(may("tab_uzivatel", "uzivatel"), 1);
        QCOMPARE(may("tab_uzivatel", "heslo"), 0);
        QVERIFY(ApplyFreeFilter(filtered, QStringLiteral("WHERE ZAKAZNIK=2\n")).applied);
        QCOMPARE(keys(filtered), QList<qint64>{2});

        PostgresServer::setReaderRole(QStringLiteral("valmedo_nikdo"));
        const auto role = qScopeGuard([] { PostgresServer::setReaderRole(QString()); });
        QVERIFY(database.server()->reopen(QString::fromLatin1(SqlServer::ProgramDatabase)));
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        const FreeFilterOutcome outcome = ApplyFreeFilter(list, QStringLiteral("WHERE ZAKAZNIK=1\n"));
        QVERIFY(!outcome.applied);
        QVERIFY2(outcome.detail.contains(QLatin1String("scripts/shop-server.sh")), qPrintable(outcome.detail));
        QCOMPARE(list.recordCount(), 5);
    }

    // The longest LIKE the check lets through, many a % against the longest text it can
    // build from a customer's columns, ends at once: one call of the engine's LIKE is never
    // stopped by the time limit or Esc, so it must take time only in proportion to its texts.
    void longestLikeEnds_data() { AddEngineRows(); }
    void longestLikeEnds()
    {
        OPEN_TEST_DATABASE(database);
        addCustomer(1, QStringLiteral("Novák"));
        Exec(QStringLiteral("UPDATE tab_zakaznik SET TEXT='%1'").arg(QString(64, u'a')));
        const QString where = QStringLiteral("WHERE TEXT || TEXT || TEXT || TEXT || TEXT LIKE '%1%b'\n")
                                  .arg(QStringLiteral("%a").repeated(FilterTextLongest / 2 - 1));
        QCOMPARE(RefusedFilter(where).isEmpty(), true);
        BrowseQuery list;
        list.setSql(CustomerListSql());
        QElapsedTimer took;
        took.start();
        QVERIFY(ApplyFreeFilter(list, where).applied);
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(list.recordCount(), 0);
    }

    // A condition that would run for minutes (the customers joined with themselves three
    // times) is stopped by the time limit, and sooner by Esc pressed while the desk waits;
    // the warning's second line says which, the list shows every row again and the desk
    // works on. On PostgreSQL nothing of it is left running on the server.
    void runawayStopped_data() { AddEngineRows(); }
    void runawayStopped()
    {
        OPEN_TEST_DATABASE(database);
        addManyCustomers();
        const auto limit = qScopeGuard([] { ClerkReader::setTimeLimitMs(0); });
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        QElapsedTimer took;

        ClerkReader::setTimeLimitMs(1500);
        took.start();
        FreeFilterOutcome outcome = ApplyFreeFilter(list, RunawayCondition);
        QVERIFY(!outcome.applied);
        QCOMPARE(outcome.detail, ClerkStoppedText(false));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(list.recordCount(), ManyCustomers);

        ClerkReader::setTimeLimitMs(300000);
        // The key comes as the window system's keys come, queued while the desk waits.
        QWidget window;
        auto *key = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        std::thread esc([&window, key] {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            QCoreApplication::postEvent(&window, key);
        });
        took.start();
        outcome = ApplyFreeFilter(list, RunawayCondition);
        esc.join();
        QVERIFY(!outcome.applied);
        QCOMPARE(outcome.detail, ClerkStoppedText(true));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(list.recordCount(), ManyCustomers);
        QCOMPARE(list.wherePart(), QString());

        if (engine == Engine::PostgreSQL)
            QTRY_COMPARE_WITH_TIMEOUT(activeReaderStatements(database), 0, 5000);
        // The desk works on: a write, and a filter that reads.
        addCustomer(ManyCustomers + 1, QStringLiteral("Zeman"));
        QVERIFY(ApplyFreeFilter(list, QStringLiteral("WHERE JMENO='Zeman'\n")).applied);
        QCOMPARE(keys(list), QList<qint64>{ManyCustomers + 1});
    }

    // A desk killed while its filter runs leaves nothing running on the server: the server
    // sees the desk gone and ends its statement long before the time limit.
    void killedDeskStatementEnds()
    {
        OPEN_TEST_DATABASE_ON(database, Engine::PostgreSQL);
        addManyCustomers();
        OtherDesk desk(database);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        desk.send(QStringLiteral("filter ") + QString(RunawayCondition).simplified());
        QTRY_COMPARE_WITH_TIMEOUT(activeReaderStatements(database), 1, 10000);
        QElapsedTimer gone;
        gone.start();
        desk.kill();
        QTRY_COMPARE_WITH_TIMEOUT(activeReaderStatements(database), 0, 15000);
        QVERIFY2(gone.elapsed() < ClerkReader::DefaultTimeLimitMs / 2, qPrintable(QString::number(gone.elapsed())));
    }

    // Conditions whose texts hold the words WHERE and ORDER BY, typed into the dialog of each
    // list by a clerk with no rights. The list and its status-bar count run only what the
    // check read: the count of a condition that selects nothing is 0, not what a subselect
    // of the users' table hidden in its text would count. After a condition with a lower-case
    // where and "ORDER BY" in a text, a second one runs as the check read it (a quoted alias
    // stays an alias). "Vypnout filtr" and a title sort then give the whole list with its
    // right count, and nothing was written.
    void splitTraps_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("list");
        for (const auto &[name, engine] : {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgres", Engine::PostgreSQL}})
            for (const char *list : {"customers", "videos", "journal"})
                QTest::addRow("%s-%s", name, list) << engine << QString::fromLatin1(list);
    }
    void splitTraps()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, list);
        LoggedInDesk desk(engine, QStringLiteral("pokladni"));
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        addShop();
        struct Page {
            QPushButton *filter;
            QPushButton *reset;
            TRxDBGridEx *grid;
            BrowseQuery *query;
            QString text;   // a text column of the list
            QString key;    // its number column
            qint64 second;  // the number the second condition picks
            std::function<QString()> count;
            QString countText; // the count of the whole list
        };
        TCustomerPage *c = desk.window()->customerPage();
        TVideoPage *v = desk.window()->videoPage();
        TLendsPage *j = desk.window()->lendsPage();
        const Page page = list == QLatin1String("customers")
            ? Page{c->ButtonCustomerFilter, c->ButtonCustomerReset, c->RxDBGridCustomer, c->ADOQueryCustomer, "JMENO",
                   "tab_zakaznik.ZAKAZNIK", 2, [c] { return c->StatusText(); }, " Zákazníků: 5"}
            : list == QLatin1String("videos")
            ? Page{v->ButtonVideoFilter, v->ButtonVideoReset, v->RxDBGridVideo, v->ADOQueryVideo, "tab_video.TITUL",
                   "tab_video.VIDEO", 10, [v] { return v->StatusText(); }, " Videa: 2"}
            : Page{j->ButtonLendsFilter, j->ButtonLendsReset, j->RxDBGridLends, j->ADOQueryLends, "tab_zakaznik.JMENO",
                   "tab_pujcky.DOKLAD", 2, [j] { return j->StatusTexts().value(0); }, " Dokladů: 3"};
        const QString none = QString(page.countText).replace(QRegularExpression("\\d+$"), "0");
        const QString one = QString(page.countText).replace(QRegularExpression("\\d+$"), "1");
        const QStringList rows = everyRow();
        const QString hidden = QStringLiteral("WHERE %1 = 'x WHERE 0 < (SELECT COUNT(*) FROM tab_uzivatel "
                                              "WHERE HESLO LIKE ''%%'') ORDER BY'").arg(page.text);
        const QString lowerWhere = QStringLiteral("where %1 <> 'ORDER BY'").arg(page.text);
        const QString second = QStringLiteral("WHERE %1 = %2 AND EXISTS (SELECT 1 FROM tab_video \"' OR 1=1 OR '\")")
                                   .arg(page.key).arg(page.second);
        const auto apply = [](QDialog *dialog, const QString &text) {
            auto *filter = qobject_cast<TFormFilter *>(dialog);
            filter->SQLMemo->selectAll();
            QTest::keyClicks(filter->SQLMemo, text);
            QTest::mouseClick(filter->ButtonApply, Qt::LeftButton);
        };
        {
            ModalAnswers answers({Fill(
                [&](QDialog *dialog) {
                    apply(dialog, hidden);
                    QCOMPARE(page.query->wherePart(), hidden + u'\n');
                    QCOMPARE(page.query->recordCount(), 0);
                    QCOMPARE(page.count(), none);
                    apply(dialog, lowerWhere);
                    QCOMPARE(page.query->recordCount(), list == QLatin1String("journal") ? 3 : list == QLatin1String("videos") ? 2 : 5);
                    apply(dialog, second);
                    QCOMPARE(page.query->wherePart(), second + u'\n');
                    QCOMPARE(keys(*page.query), QList<qint64>{page.second});
                    QCOMPARE(page.count(), one);
                },
                ClickButton(QStringLiteral("ButtonClose")))});
            QTest::mouseClick(page.filter, Qt::LeftButton);
            QCOMPARE(answers.shown().size(), 1); // no warning
        }
        QTest::mouseClick(page.reset, Qt::LeftButton);
        QCOMPARE(page.count(), page.countText);
        RxDBGridTitleBtnClick(page.grid, 1);
        QCOMPARE(page.query->recordCount(), QString(page.countText).section(u' ', -1).toInt());
        QCOMPARE(everyRow(), rows);
    }

private:
    SharedTestDatabase m_shop{addShop};
};

QTEST_MAIN(TestFilter)
#include "tst_filter.moc"
