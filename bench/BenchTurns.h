#pragma once
// Figures of a page beside the bare statements it runs: both timed in turn, several
// rounds, the median of each printed in milliseconds.

#include "BenchSupport.h"

#include "core/controls/FindBoxes.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/Database.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVariantMap>
#include <vector>

namespace bench {

inline constexpr int Rounds = 5;

// A round of a large list's read takes a fifth of a second or more, short enough for a busy
// machine to move a median of five by a tenth: more rounds.
inline constexpr int ListRounds = 11;

// Reads every row and value of a statement, bound to its parameters, the fastest way the
// engine allows (floorRead); gives the number of values.
inline int bare(const QString &text, const QVariantMap &parameters = {})
{
    return int(floorRead(text, parameters).size());
}

// The values of the bare reads that stand for a page's open lists: kept, as the page keeps
// its rows, until the lists are closed between rounds, so that neither side's time holds
// the freeing of what it read.
inline std::vector<FloorValues> &heldReads()
{
    static std::vector<FloorValues> reads;
    return reads;
}

// bare(), the values kept in heldReads().
inline void held(const QString &text, const QVariantMap &parameters = {})
{
    heldReads().push_back(floorRead(text, parameters));
}

// glibc sorts the chunks freed since the last large allocation at the next one: after a
// list of 100 000 rows is dropped, 25 to 40 ms that would fall on whichever side runs
// next. Done here, untimed.
inline void settleHeap()
{
    TrimFreedMemory();
}

// The medians of `ours` and `theirs` in microseconds, run in turn `rounds` times;
// `between`, untimed, after each round (undoing what a round changed). A first round of each is not counted:
// whichever went first would pay alone for growing the heap and filling the engine's
// caches (the first open of the large customer list took two and a half times the next).
inline std::pair<qint64, qint64> inTurn(const std::function<void()> &ours, const std::function<void()> &theirs,
                                        const std::function<void()> &between = {}, int rounds = Rounds)
{
    std::vector<qint64> a, b;
    for (int i = -1; i < rounds; ++i) {
        const qint64 oursTime = micro(ours);
        const qint64 theirTime = micro(theirs);
        if (between)
            between();
        settleHeap();
        if (i >= 0) {
            a.push_back(oursTime);
            b.push_back(theirTime);
        }
    }
    return {median(a), median(b)};
}

// Opening `page`'s lists as at log-in (the open steps of OpenDatabase), in turn with
// `bareStatements` (reading with held()). The page's lists are closed and the held values
// dropped between rounds, untimed, so that each round starts as a log-in does, with no
// earlier rows held while the new ones are read.
inline std::pair<qint64, qint64> openedInTurn(QObject &page, const std::function<void()> &bareStatements)
{
    const auto open = [] {
        if (!OpenDatabase())
            throw EDatabaseError(QStringLiteral("the page did not open"));
    };
    const auto times = inTurn(
        open,
        bareStatements,
        [&page] {
            for (BrowseQuery *list : page.findChildren<BrowseQuery *>())
                list->close();
            heldReads().clear();
        },
        ListRounds);
    open(); // left open, as after a log-in, for what is timed next
    return times;
}

// One key typed into a find box, which held nothing before: its proposals for `typed`, the
// locate and the hand-over of the row found, in turn with `bareStatements`. `shown` gets the
// number of proposals.
inline std::pair<qint64, qint64> typedInTurn(TFindComboBox *box, const QString &typed, int &shown,
                                             const std::function<void()> &bareStatements)
{
    return inTurn(
        [&] {
            box->ClearBox();
            box->lineEdit()->setText(typed);
            Q_EMIT box->lineEdit()->textEdited(typed);
            shown = box->count();
        },
        bareStatements);
}

// The keys of `typed` typed one by one into a find box emptied before, as the clerk types
// them (each replacing the completed rest of the last proposal): the median time of each key
// over several rounds, in microseconds, and the number of proposals after each.
struct KeyTimes {
    std::vector<qint64> times;
    std::vector<int> shown;
};
inline KeyTimes keysTyped(TFindComboBox *box, const QString &typed, int rounds = Rounds)
{
    // The clerk types in the box: what the page shows of its current row leaves it alone.
    QWidget *window = box->window();
    window->show();
    window->activateWindow();
    box->setFocus();
    if (!QTest::qWaitForWindowActive(window) || !ClerkTypesIn(box))
        throw EDatabaseError(QStringLiteral("the find box did not get the focus"));
    std::vector<std::vector<qint64>> times(size_t(typed.size()));
    KeyTimes keys;
    keys.shown.resize(size_t(typed.size()));
    for (int round = -1; round < rounds; ++round) {
        box->ClearBox();
        for (qsizetype k = 0; k < typed.size(); ++k) {
            const QChar c = typed.at(k);
            // The key and what it left for the event loop (the box painted, its list laid out).
            const qint64 t = micro([&] {
                QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
                QCoreApplication::processEvents();
            });
            if (round >= 0)
                times[size_t(k)].push_back(t);
            keys.shown[size_t(k)] = box->count();
        }
    }
    for (const auto &key : times)
        keys.times.push_back(median(key));
    return keys;
}

// Each key's time of `keysTyped` and their median, against `target` milliseconds.
inline void printKeys(const QString &engine, const QString &what, const QString &typed, const KeyTimes &keys,
                      int target)
{
    QStringList each;
    for (size_t k = 0; k < keys.times.size(); ++k)
        each << QStringLiteral("\"%1\" %2 ms (%3)")
                    .arg(typed.left(qsizetype(k) + 1))
                    .arg(keys.times[k] / 1000.0, 0, 'f', 1)
                    .arg(keys.shown[k]);
    print(QStringLiteral("%1: %2, each key (proposals): %3").arg(engine, what, each.join(QStringLiteral(", "))));
    print(QStringLiteral("%1: %2: median per key %3 ms (target at most %4 ms)")
              .arg(engine, what)
              .arg(median(keys.times) / 1000.0, 0, 'f', 1)
              .arg(target));
}

// "ours ms, <bare> ms (ratio)" of the medians.
inline void figure(const QString &engine, const QString &what, std::pair<qint64, qint64> times,
                   const QString &bare = QStringLiteral("bare statements"))
{
    print(QStringLiteral("%1: %2: %3 ms, %4 %5 ms (%6)")
              .arg(engine, what)
              .arg(times.first / 1000.0, 0, 'f', 1)
              .arg(bare)
              .arg(times.second / 1000.0, 0, 'f', 1)
              .arg(double(times.first) / double(qMax<qint64>(1, times.second)), 0, 'f', 2));
}

// The main() of a page's benchmark: on each engine (in the database `pgDatabase` on
// PostgreSQL) the large shop filled, then `runPage` on it; the page is drawn offscreen
// unless another platform is asked for.
inline int pageMain(int argc, char *argv[], const QString &pgDatabase, const EngineWork &runPage)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runOnEngines(pgDatabase, [&runPage](const QString &engine, bool sqlite) {
        const qint64 fill = timed([&] { fillLargeShop(sqlite); });
        print(QStringLiteral("%1: filled the shop in %2 ms").arg(engine).arg(fill));
        runPage(engine, sqlite);
    });
}

} // namespace bench
