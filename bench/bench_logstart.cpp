// What the log costs a start (BenchSupport.h): the main window's log loaded and cut to the
// lines a start keeps, as start-up does before the log-in, from a log of 2 048 lines and from
// one of a million and a half; the median time of each and the peak memory the large one
// added. Run by hand.

#include "BenchSupport.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

namespace {

using bench::print;

constexpr int Rounds = 5;

void WriteLog(const QString &name, int lines)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EDatabaseError(QStringLiteral("cannot write ") + name);
    const QByteArray line = "12.12.2026 9:41:07 Transakce [Půjčení] [12 ms] [0000000000042] [Ok]\r\n";
    QByteArray block;
    for (int i = 0; i < 10000; ++i)
        block += line;
    for (int written = 0; written < lines; written += 10000)
        file.write(block.constData(), line.size() * qMin(10000, lines - written));
}

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The median time of a start's load and cut of a log of `lines`, in milliseconds.
double StartTime(const QString &name, int lines)
{
    std::vector<qint64> times;
    for (int round = 0; round < Rounds; ++round) {
        WriteLog(name, lines);
        times.push_back(bench::micro([&] {
            TLog log;
            log.LogFile = name;
            log.KeepLines = LogKeptLines;
            log.Loaded();
            log.LimitLog(LogKeptLines);
        }));
    }
    return bench::median(times) / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("Valmedo4.log"));
    const double small = StartTime(name, LogKeptLines);
    const long before = PeakKb();
    const double large = StartTime(name, 1500000);
    WriteLog(name, 1500000);
    print(QStringLiteral("the log loaded and cut to %1 lines at a start: from %1 lines median %2 ms, from 1 500 000 "
                         "lines (%3 MB) median %4 ms of %5; peak memory added by the large one %6 KB")
              .arg(LogKeptLines)
              .arg(small, 0, 'f', 2)
              .arg(QFileInfo(name).size() / 1000000)
              .arg(large, 0, 'f', 2)
              .arg(Rounds)
              .arg(PeakKb() - before));
    return 0;
}
