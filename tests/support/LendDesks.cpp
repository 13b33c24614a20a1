/*
 * Runs a separate lend desk process for tests and drives one from the test side. When the server
 * variable is in the environment, RunAsLendDesk connects to the named database as "sa". It then
 * reads one command per line from standard input and reports each outcome on a line through
 * DeskSays. "lend" writes one document of one-day lines at fixed fees, and "return" takes back
 * every video of a scanned video's holder. "loop" and "loop-lends" lend random baskets for ever,
 * taking back or freeing any video found out. LendDeskProcess starts such a process with the three
 * variables set and sends those commands as text.
 */
#include "support/LendDesks.h"

#include "core/DeskTransaction.h"
#include "core/database/Errors.h"
#include "core/RunGlobals.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/SqlServer.h"
#include "rental/BackRules.h"
#include "rental/BackStore.h"
#include "rental/LendStore.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <iostream>
#include <string>

namespace {

// The server variable both switches the program into desk mode in RunAsLendDesk and carries the
// server name. All three variables pass the settings from LendDeskProcess to RunDesk.
const char *const ServerVariable = "VALMEDO_LEND_DESK_SERVER";
const char *const DatabaseVariable = "VALMEDO_LEND_DESK_DATABASE";
const char *const PasswordVariable = "VALMEDO_LEND_DESK_PASSWORD";

// Gives the word used for a lend outcome in "refused" replies; an outcome not listed gives an
// empty string.
QString OutcomeName(LendWriteResult::Outcome outcome)
{
    switch (outcome) {
    case LendWriteResult::Written: return QStringLiteral("written");
    case LendWriteResult::CustomerMissing: return QStringLiteral("customer-missing");
    case LendWriteResult::VideoMissing: return QStringLiteral("video-missing");
    case LendWriteResult::VideoOut: return QStringLiteral("video-out");
    case LendWriteResult::Failed: return QStringLiteral("failed");
    case LendWriteResult::Unanswered: return QStringLiteral("unanswered");
    }
    return {};
}

// Every line gets the same test prices and dates: title "Video N", 30 crowns fee, 10 crowns late
// fee, one day, due the day after RunDate. All lines go into a single document for `customer`.
LendWriteResult Lend(qint64 customer, const QList<qint64> &videos)
{
    QList<LendDocumentLine> lines;
    for (qint64 video : videos) {
        LendDocumentLine line;
        line.video = video;
        line.title = QStringLiteral("Video %1").arg(video);
        line.fee = Money::fromCrowns(30);
        line.lateFee = Money::fromCrowns(10);
        line.due = RunDate().addDays(1);
        line.days = 1;
        lines << line;
    }
    return WriteLendDocument(customer, lines);
}

// A refused lend names its outcome, its document and the video of the line that stopped it. The
// error of a failure is folded onto one line by simplified(), so each reply stays a single line.
QString Reply(const LendWriteResult &result)
{
    switch (result.outcome) {
    case LendWriteResult::Written:
        return QStringLiteral("written %1").arg(result.document);
    case LendWriteResult::Failed:
        return QStringLiteral("failed %1 %2").arg(result.document).arg(result.error.simplified());
    default:
        return QStringLiteral("refused %1 %2 %3").arg(OutcomeName(result.outcome)).arg(result.document).arg(result.line.video);
    }
}

// Written reads "returned", so a return reply can be told from a lend reply by its first word.
QString OutcomeName(BackWrite::Outcome outcome)
{
    switch (outcome) {
    case BackWrite::Written: return QStringLiteral("returned");
    case BackWrite::VideoNotFound: return QStringLiteral("video-missing");
    case BackWrite::VideoNotLent: return QStringLiteral("video-not-lent");
    case BackWrite::Failed: return QStringLiteral("failed");
    case BackWrite::Unanswered: return QStringLiteral("unanswered");
    }
    return {};
}

// The lent videos of a customer as the return basket takes them all: back now, over their
// due dates by the days up to today in a shop open every day.
QList<BackLine> LentVideosBack(qint64 customer)
{
    BrowseQuery lent;
    PrepareBackVideoQuery(lent);
    lent.setParameter(QStringLiteral("ZAKAZNIK"), customer);
    lent.open();
    // The open-day test accepts every date, so DaysOver counts plain calendar days from the due
    // date to RunDate.
    const RentalSettings openEveryDay{[](const QDate &) { return true; }};
    // Field positions are looked up once, so the row loop reads values by index.
    const int video = lent.fieldIndex(QStringLiteral("VIDEO"));
    const int title = lent.fieldIndex(QStringLiteral("TITUL"));
    const int due = lent.fieldIndex(QStringLiteral("VRATIT"));
    QList<BackLine> lines;
    for (int row = 0; row < lent.recordCount(); ++row)
        lines << BackLine{lent.valueAt(row, video).toLongLong(), lent.valueAt(row, title).toString(),
                          ReturnMoment(Now()), DaysOver(openEveryDay, lent.valueAt(row, due).toDate(), RunDate())};
    return lines;
}

// A return made from a scanned video: its holder, then all of the holder's lent videos. The
// holder is looked up before the return's transaction, as at the return page, so another
// desk may take the videos back in between; the return must then be refused whole. Throws
// EDatabaseError when a look-up is refused.
QString ReturnScanned(qint64 video, bool include)
{
    // Only the first holder is used. With no holder, the basket stays empty and the return is
    // refused below without a transaction.
    const QList<LentVideo> holders = LentLinesOfVideo(video);
    const QList<BackLine> lines = holders.isEmpty() ? QList<BackLine>() : LentVideosBack(holders.first().customer);
    // An empty basket is never written, as the page's return action is off then.
    if (lines.isEmpty())
        return QStringLiteral("refused not-out 0 %1").arg(video);
    // The include flag goes through to WriteReturn unchanged; the user is the "sa" that RunDesk
    // set.
    const BackWrite write = WriteReturn(holders.first().customer, lines, include, UserName());
    // The document is read as a number; an empty or non-numeric document gives 0 in the reply.
    const qint64 document = write.document.toLongLong();
    switch (write.outcome) {
    case BackWrite::Written:
        return QStringLiteral("returned %1 %2").arg(document).arg(lines.size());
    case BackWrite::Failed:
        return QStringLiteral("failed %1 %2").arg(document).arg(write.error.simplified());
    default:
        // A refusal names the outcome and the video WriteReturn refused, for example "refused
        // video-not-lent" followed by the document and the video.
        return QStringLiteral("refused %1 %2 %3").arg(OutcomeName(write.outcome)).arg(document).arg(write.refused.video);
    }
}

// Lends for ever; a video found out is returned by its holder (or, without `returns`, freed).
[[noreturn]] void LendForEver(quint32 seed, int customers, int videos, bool returns)
{
    // Seeded, so the same seed replays the same customers and baskets. Each basket holds 1 to 3
    // distinct videos. The draw repeats until it finds `count` distinct numbers, so `videos` needs
    // at least three values for every draw to end.
    QRandomGenerator random(seed);
    for (;;) {
        // bounded(n) gives 0 to n-1, so adding 1 gives numbers 1 to n; for example, customers 2
        // yields customer 1 or 2.
        const qint64 customer = random.bounded(customers) + 1;
        QList<qint64> chosen;
        const int count = random.bounded(3) + 1;
        while (chosen.size() < count)
            if (const qint64 v = random.bounded(videos) + 1; !chosen.contains(v))
                chosen << v;
        // Only written lends and successful returns are reported. Other refusals and failures pass
        // silently and the loop goes on.
        const LendWriteResult result = Lend(customer, chosen);
        if (result.written())
            DeskSays(Reply(result));
        else if (result.outcome == LendWriteResult::VideoOut) {
            try {
                // Without returns, the found-out video is freed directly. Otherwise its holder
                // returns it with a random include flag, and only a "returned" reply is reported.
                // Refusals caused by other desks working at the same time stay silent.
                if (!returns)
                    FreeLentVideos(result.line.video);
                else if (const QString reply = ReturnScanned(result.line.video, random.bounded(2) == 1);
                         reply.startsWith(QLatin1String("returned ")))
                    DeskSays(reply);
            } catch (const EDatabaseError &) {
                // tried again with the next lend that finds it out
            }
        }
    }
}

int RunDesk(const QProcessEnvironment &environment)
{
    // Connects as "sa" with the password from the environment. If the connection fails, the desk
    // replies "cannot connect: ..." and exits with code 2.
    SqlServer::setProgramDatabaseName(environment.value(QString::fromLatin1(DatabaseVariable)));
    SetCurrentServer(SqlServer::create(environment.value(QString::fromLatin1(ServerVariable))));
    if (!CurrentServer()->open(QString::fromLatin1(SqlServer::ProgramDatabase), QStringLiteral("sa"),
                               environment.value(QString::fromLatin1(PasswordVariable)))) {
        DeskSays(QStringLiteral("cannot connect: ") + CurrentServer()->errorText());
        return 2;
    }
    SetUserName(QStringLiteral("sa"));
    // "ready" is sent once the connection is open, before any command is read.
    DeskSays(QStringLiteral("ready"));

    std::string input;
    while (std::getline(std::cin, input)) {
        // Split on spaces with empty parts skipped, so extra spaces do no harm and a blank line is
        // ignored.
        const QStringList words = QString::fromStdString(input).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.first() == QLatin1String("quit"))
            break;
        // "lend CUSTOMER VIDEO..." needs at least one video; a word that does not parse becomes 0
        // through toLongLong.
        if (words.first() == QLatin1String("lend") && words.size() >= 3) {
            QList<qint64> videos;
            for (int i = 2; i < words.size(); ++i)
                videos << words.at(i).toLongLong();
            DeskSays(Reply(Lend(words.at(1).toLongLong(), videos)));
        } else if (words.first() == QLatin1String("return") && words.size() == 3) {
            try {
                DeskSays(ReturnScanned(words.at(2).toLongLong(), words.at(1) == QLatin1String("1")));
            } catch (const EDatabaseError &e) {
                DeskSays(QStringLiteral("failed 0 ") + e.message().simplified());
            }
        } else if ((words.first() == QLatin1String("loop") || words.first() == QLatin1String("loop-lends"))
                   && words.size() == 4) {
            LendForEver(words.at(1).toUInt(), words.at(2).toInt(), words.at(3).toInt(),
                        words.first() == QLatin1String("loop"));
        } else {
            DeskSays(QStringLiteral("unknown command"));
        }
    }
    // The current server is cleared before the desk exits, after "quit" or at the end of input.
    SetCurrentServer(nullptr);
    return 0;
}

} // namespace

// Marks lent lines as returned now, inside a DeskTransaction. Video 0 sets :ALL to 1 and frees
// every lent line; any other number frees only that video's lines. The commit is reached only if
// ExecCommand does not throw.
void FreeLentVideos(qint64 video)
{
    DeskTransaction transaction;
    SetCommand(QStringLiteral("UPDATE tab_pujckydetail SET PUJCENA=0,VRACENO=:VRACENO WHERE PUJCENA=1 AND "
                              "(VIDEO=:VIDEO OR :ALL=1)"));
    SetCommandParam(QStringLiteral("VRACENO"), ReturnMoment(Now()));
    SetCommandParam(QStringLiteral("VIDEO"), video);
    SetCommandParam(QStringLiteral("ALL"), video == 0 ? 1 : 0);
    ExecCommand();
    transaction.commit();
}

// Returns nullopt when the server variable is absent, so the caller goes on normally. Otherwise it
// runs the desk and returns its exit code.
std::optional<int> RunAsLendDesk()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QString::fromLatin1(ServerVariable)))
        return std::nullopt;
    return RunDesk(environment);
}

// The three settings become the environment variables that the desk process reads in RunAsLendDesk
// and RunDesk.
LendDeskProcess::LendDeskProcess(const QString &serverName, const QString &databaseName, const QString &password)
    : DeskProcess({{QString::fromLatin1(ServerVariable), serverName},
                   {QString::fromLatin1(DatabaseVariable), databaseName},
                   {QString::fromLatin1(PasswordVariable), password}})
{
}

// For example, lend(1, {2, 3}) sends "lend 1 2 3".
void LendDeskProcess::lend(qint64 customer, const QList<qint64> &videos)
{
    QString command = QStringLiteral("lend %1").arg(customer);
    for (qint64 video : videos)
        command += QStringLiteral(" %1").arg(video);
    send(command);
}

// For example, back(5, true) sends "return 1 5": the flag comes first, then the scanned video.
void LendDeskProcess::back(qint64 video, bool include)
{
    send(QStringLiteral("return %1 %2").arg(include ? 1 : 0).arg(video));
}
