// How long ordinary free filters take on a large shop (100 000 customers, 20 000 videos
// and 500 000 document lines), behind the engine's wall as the desk runs them: on each
// engine it prints, for every condition, the median of three applies to its list with
// the list's status-bar count, and at the end the slowest beside the time limit a filter
// may run for, with the largest memory of the desk and of the reader's server process
// over them.
//
// Then the conditions that grow as the engines read and plan them (support/
// GrowingConditions.h): each at the largest size the program's check lets through, and at
// each of its sizes past it (the check's reason printed), straight to the reader as a
// count of the customers, with a time limit of 5 s: how it ended, how long it took and the
// largest memory of the desk and of the reader's server process meanwhile. On PostgreSQL
// they run only on a server whose processes may map a bounded memory (ulimit -v, as
// scripts/pg-test-server.sh starts its server): on another, one of them would take the
// memory of the machine and the server's every session with it.

#include "BenchSupport.h"

#include "support/GrowingConditions.h"
#include "support/ProcessMemory.h"

#include "catalogue/CustomerStore.h"
#include "catalogue/FilterRules.h"
#include "catalogue/FilterStore.h"
#include "catalogue/VideoStore.h"
#include "core/database/BrowseQuery.h"
#include "core/database/ClerkReader.h"
#include "core/database/RowReader.h"
#include "core/database/SqlServer.h"
#include "reports/ReportPages.h"
#include "reports/layouts/JournalDocument.h"
#include "rental/LendsStore.h"

#include <QCoreApplication>

namespace {

using bench::print;

constexpr int Rounds = 3;

struct Condition {
    const char *list;
    QString where;
};

// What a clerk asks of each list: names, what is out, documents of a customer or video.
const QList<Condition> Conditions = {
    {"customers", "WHERE JMENO LIKE 'Zákazník 12%'\n"},
    {"customers", "WHERE EXISTS (SELECT * FROM tab_pujckydetail where tab_zakaznik.ZAKAZNIK=tab_pujckydetail.ZAKAZNIK "
                  "AND tab_pujckydetail.PUJCENA=1)\n"},
    {"customers", "WHERE (SELECT COUNT(*) FROM tab_pujckydetail d WHERE d.ZAKAZNIK=tab_zakaznik.ZAKAZNIK) >= 10\n"},
    {"customers", "WHERE ZAKAZNIK IN (SELECT ZAKAZNIK FROM tab_pujcky GROUP BY ZAKAZNIK HAVING COUNT(*) >= 2)\n"},
    {"customers", "WHERE ZAKAZNIK IN (SELECT d.ZAKAZNIK FROM tab_pujckydetail d WHERE d.VIDEO=10)\n"},
    {"customers", "WHERE UPPER(ADRESA1) LIKE '%DLOUHÁ 99%' OR TELEFON='602000001'\n"},
    {"videos", "WHERE tab_zamereni.ZAMERENI='Komedie' AND tab_video.CENA > 100\n"},
    {"videos", "WHERE (SELECT COUNT(*) FROM tab_pujckydetail d WHERE d.VIDEO=tab_video.VIDEO) > 20\n"},
    {"videos", "WHERE EXISTS (SELECT 1 FROM tab_pujckydetail d WHERE d.VIDEO=tab_video.VIDEO AND d.ZAKAZNIK=7)\n"},
    {"journal", "WHERE tab_pujcky.ZAKAZNIK BETWEEN 1 AND 1000\n"},
    {"journal", "WHERE tab_zakaznik.JMENO LIKE 'Zákazník 1%'\n"},
    {"journal", "WHERE EXISTS (SELECT 1 FROM tab_pujckydetail d WHERE d.DOKLAD_PUJ=tab_pujcky.DOKLAD AND d.VIDEO=10)\n"},
};

QString megabytes(qint64 kilobytes)
{
    return kilobytes < 0 ? QStringLiteral("-") : QStringLiteral("%1 MB").arg(double(kilobytes) / 1024, 0, 'f', 1);
}

// The reader's server process (0: none, as on SQLite), its connection opened first.
qint64 readerProcess()
{
    CurrentServer()->clerkReader().run(QStringLiteral("SELECT COUNT(*) FROM tab_nosic"), [](RowReader &) {});
    return CurrentServer()->clerkReaderPid();
}

void benchGrowing(const QString &engine, bool sqlite)
{
    const qint64 reader = readerProcess();
    const qint64 bound = sqlite ? 0 : AddressSpaceLimit(reader);
    if (!sqlite && (bound < 0 || bound > (qint64(8) << 30))) {
        print(QStringLiteral("%1: the growing conditions are not run past the check: the server's processes may map "
                             "any memory (start it as scripts/pg-test-server.sh does)")
                  .arg(engine));
        return;
    }
    if (!sqlite)
        print(QStringLiteral("%1: the reader's server process may map %2 MB").arg(engine).arg(bound >> 20));
    ClerkReader::setTimeLimitMs(5000);
    qint64 largestDesk = 0, largestReader = 0;
    for (const GrowingCondition &shape : GrowingConditions()) {
        // The largest of the shape the check lets through, first, then the sizes past it.
        QList<int> sizes;
        for (int size = 1; size <= 64 && RefusedFilter(shape.where(size)).isEmpty(); ++size)
            sizes = {size};
        for (int size : std::as_const(shape.sizes))
            sizes << size;
        for (int size : std::as_const(sizes)) {
            const QString where = shape.where(size);
            const FilterRefusal refusal = RefusedFilter(where);
            const QString checked = refusal.isEmpty() ? QStringLiteral("ACCEPTED by the check")
                : refusal.word.isEmpty()              ? refusal.reason
                                                      : QStringLiteral("word %1").arg(refusal.word);
            TrimFreedMemory(); // what the last shape freed is not counted again as this one's
            ResetPeakMemory();
            const bool readerReset = reader > 0 && ResetPeakMemory(reader);
            QString outcome = QStringLiteral("ran");
            const QString road = refusal.isEmpty() ? QStringLiteral("run") : QStringLiteral("past the check");
            const qint64 took = bench::timed([&] {
                try {
                    CurrentServer()->clerkReader().run(QStringLiteral("SELECT COUNT(*) FROM tab_zakaznik\n") + where,
                                                       [](RowReader &) {});
                } catch (const EDatabaseError &e) {
                    outcome = e.message().simplified().left(70);
                }
            });
            const qint64 desk = PeakMemoryKb();
            const qint64 server = reader > 0 ? PeakMemoryKb(CurrentServer()->clerkReaderPid()) : -1;
            largestDesk = std::max(largestDesk, desk);
            largestReader = std::max(largestReader, server);
            print(QStringLiteral("%1: %2 %3 (%4 characters; check: %5): %6 %7 ms, %8; desk %9, reader %10%11")
                      .arg(engine, shape.name)
                      .arg(size)
                      .arg(where.size())
                      .arg(checked, road)
                      .arg(took)
                      .arg(outcome, megabytes(desk), megabytes(server),
                           reader > 0 && !readerReset ? QStringLiteral(" (since it started)") : QString()));
        }
    }
    ClerkReader::setTimeLimitMs(0);
    print(QStringLiteral("%1: past the check, the largest memory of the desk %2, of the reader's server process %3")
              .arg(engine, megabytes(largestDesk), megabytes(largestReader)));
}

void benchEngine(const QString &engine, bool sqlite)
{
    bench::fillLargeShop(sqlite);
    const qint64 reader = readerProcess();
    ResetPeakMemory();
    if (reader > 0)
        ResetPeakMemory(reader);
    qint64 slowest = 0;
    for (const Condition &c : Conditions) {
        const QString list = QString::fromLatin1(c.list);
        BrowseQuery query;
        if (list == QLatin1String("customers"))
            query.setSql(CustomerListSql());
        else if (list == QLatin1String("videos"))
            query.setSql(VideoListSql());
        else
            PrepareLendsQuery(query);
        std::vector<qint64> times;
        int rows = 0;
        for (int round = 0; round < Rounds; ++round) {
            times.push_back(bench::timed([&] {
                if (!ApplyFreeFilter(query, c.where).applied)
                    throw EDatabaseError(QStringLiteral("refused: ") + c.where);
                if (list == QLatin1String("customers"))
                    CountCustomers(query);
                else if (list == QLatin1String("videos"))
                    CountVideos(query);
                else
                    SumJournal(query);
            }));
            rows = query.recordCount();
        }
        const qint64 took = bench::median(times);
        slowest = std::max(slowest, took);
        print(QStringLiteral("%1: %2, %3 rows: %4 ms  %5").arg(engine, list).arg(rows).arg(took).arg(c.where.simplified()));
    }
    print(QStringLiteral("%1: the slowest ordinary filter %2 ms, the time limit %3 ms")
              .arg(engine)
              .arg(slowest)
              .arg(ClerkReader::timeLimitMs()));
    print(QStringLiteral("%1: over the ordinary filters, the largest memory of the desk %2, of the reader's server "
                         "process %3")
              .arg(engine, megabytes(PeakMemoryKb()), megabytes(reader > 0 ? PeakMemoryKb(reader) : -1)));
    benchGrowing(engine, sqlite);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return bench::runOnEngines(QStringLiteral("valmedo4_bench_filter"), benchEngine);
}
