// What the embedded server's check of its database file costs (BenchSupport.h): that the file
// open since the log-in is still the one at its path and not cut short, run as each write
// transaction begins and before it commits, timed alone beside a lend of 10 videos
// committed through WriteLendDocument, which runs it twice. SQLite only: a PostgreSQL
// server has no file of the desk's to check.

#include "BenchSupport.h"

#include "core/RunGlobals.h"
#include "rental/LendStore.h"

#include <QCoreApplication>

namespace {

using bench::print;

constexpr int Checks = 100000;
constexpr int Lends = 31;
constexpr int LinesPerLend = 10;

void benchEngine(const QString &engine, bool sqlite)
{
    if (!sqlite) {
        print(engine + QStringLiteral(": no database file of the desk's, nothing to check"));
        return;
    }
    bench::fillSmallShop(Lends, Lends * LinesPerLend);
    SetUserName(QStringLiteral("sa"));
    const SqlServer &server = *CurrentServer();
    std::vector<qint64> checks; // nanoseconds of one check, per round of Checks / 10
    for (int round = 0; round < 10; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Checks / 10; ++i)
            if (!server.databaseTakenAway().isEmpty())
                throw EDatabaseError(QStringLiteral("the database file is not in its place"));
        checks.push_back(t.nsecsElapsed() / (Checks / 10));
    }
    std::vector<qint64> lends; // microseconds
    qint64 video = 1;
    for (int lend = 0; lend < Lends; ++lend) {
        QList<LendDocumentLine> lines;
        for (int i = 0; i < LinesPerLend; ++i) {
            LendDocumentLine line;
            line.video = video++;
            line.fee = Money::fromCrowns(30);
            line.due = QDate::currentDate().addDays(1);
            line.days = 1;
            lines << line;
        }
        lends.push_back(bench::micro([&] {
            if (!WriteLendDocument(lend + 1, lines).written())
                throw EDatabaseError(QStringLiteral("lend not written"));
        }));
    }
    const double check = bench::median(checks) / 1000.0;
    const double lendMs = bench::median(lends) / 1000.0;
    print(QStringLiteral("%1: the database file check: median %2 µs a check (%3 checks); a lend of %4 videos "
                         "committed, which checks twice: median %5 ms of %6; the checks' share %7 %")
              .arg(engine)
              .arg(check, 0, 'f', 2)
              .arg(Checks)
              .arg(LinesPerLend)
              .arg(lendMs, 0, 'f', 2)
              .arg(Lends)
              .arg(100.0 * 2 * check / qMax(1e-9, lendMs * 1000.0), 0, 'f', 2));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return bench::runOnEngines(QStringLiteral("valmedo4_bench_filecheck"), benchEngine);
}
