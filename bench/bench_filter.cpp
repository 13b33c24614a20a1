// How long ordinary free filters take on a large shop (100 000 customers, 20 000 videos
// and 500 000 document lines), behind the engine's wall as the desk runs them: on each
// engine it prints, for every condition, the median of three applies to its list with
// the list's status-bar count, and at the end the slowest beside the time limit a filter
// may run for.

#include "BenchSupport.h"

#include "catalogue/CustomerStore.h"
#include "catalogue/FilterStore.h"
#include "catalogue/VideoStore.h"
#include "core/database/BrowseQuery.h"
#include "core/database/ClerkReader.h"
#include "core/database/SqlServer.h"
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

void benchEngine(const QString &engine, bool sqlite)
{
    bench::fillLargeShop(sqlite);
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
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return bench::runOnEngines(QStringLiteral("valmedo4_bench_filter"), benchEngine);
}
