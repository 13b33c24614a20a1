/*
 * Writes a lend as one document in a journal-locked transaction, and answers the lend page's
 * questions about a customer's open lines and a medium's prices. WriteLendDocument opens the
 * transaction and lets WriteStatements run each statement, turning the first refusal into an
 * outcome. On Written it commits; otherwise it sends the rollback notice and drops the
 * transaction. The other functions each run one command or build one query text: the counts of
 * open and overdue lines, the customer's lent list, and the three prices of a medium.
 */
#include "rental/LendStore.h"
#include "rental/DocumentNumber.h"

#include "core/DeskTransaction.h"
#include "core/database/Errors.h"
#include "core/RunGlobals.h"
#include "core/database/Commands.h"
#include "core/database/Lookups.h"

#include <QDateTime>
#include <QScopeGuard>
#include <optional>

namespace {

void Notify(const std::function<void()> &stage)
{
    if (stage)
        stage();
}

// The statements of the lend inside the open transaction; Written when all of them went in.
LendWriteResult::Outcome WriteStatements(qint64 customer, const QList<LendDocumentLine> &lines,
                                         const LendWriteProgress &progress, LendWriteResult &result)
{
    // The customer's counter goes first, before a number is taken, so a missing customer is
    // refused with document still 0.
    SetCommand(QStringLiteral("UPDATE tab_zakaznik SET PUJCKY=PUJCKY+:PUJCKY WHERE ZAKAZNIK=:ZAKAZNIK"));
    SetCommandParam(QStringLiteral("PUJCKY"), int(lines.size()));
    SetCommandParam(QStringLiteral("ZAKAZNIK"), customer);
    ExecCommand();
    if (CommandRowsAffected() == 0)
        return LendWriteResult::CustomerMissing;

    // Drawn only after the customer check and under the lock; a later refusal leaves this number
    // in result.
    result.document = NextDocumentNumber();
    const int user = GetUserId(UserName());

    SetCommand(QStringLiteral("INSERT INTO tab_pujcky (DOKLAD,OPERACE,ZAKAZNIK,UZIVATEL) "
                              "VALUES (:DOKLAD,1,:ZAKAZNIK,:UZIVATEL)"));
    SetCommandParam(QStringLiteral("DOKLAD"), result.document);
    SetCommandParam(QStringLiteral("ZAKAZNIK"), customer);
    SetCommandParam(QStringLiteral("UZIVATEL"), user);
    ExecCommand();

    for (int i = 0; i < lines.size(); ++i) {
        const LendDocumentLine &line = lines.at(i);
        if (progress.line)
            progress.line(i + 1);
        // Set before the line's statements, so a refusal or a thrown error reports the line being
        // written; cleared once every line is in.
        result.line = line;

        SetCommand(QStringLiteral("UPDATE tab_video SET VYPUJCENA=VYPUJCENA+1 WHERE VIDEO=:VIDEO"));
        SetCommandParam(QStringLiteral("VIDEO"), line.video);
        ExecCommand();
        if (CommandRowsAffected() == 0)
            return LendWriteResult::VideoMissing;

        // Checked after the line before it went in, so a video twice in one lend is out here.
        if (VideoIsLent(line.video))
            return LendWriteResult::VideoOut;

        SetCommand(QStringLiteral(
            "INSERT INTO tab_pujckydetail (DOKLAD_PUJ,VIDEO,ZAKAZNIK,ZDARMA,PUJCOVNE,VRATNE,ZALOHA,VRATIT,DNY) "
            "VALUES (:DOKLAD_PUJ,:VIDEO,:ZAKAZNIK,:ZDARMA,:PUJCOVNE,:VRATNE,:ZALOHA,:VRATIT,:DNY)"));
        SetCommandParam(QStringLiteral("DOKLAD_PUJ"), result.document);
        SetCommandParam(QStringLiteral("VIDEO"), line.video);
        SetCommandParam(QStringLiteral("ZAKAZNIK"), customer);
        SetCommandParam(QStringLiteral("ZDARMA"), line.free);
        SetCommandParam(QStringLiteral("PUJCOVNE"), QVariant::fromValue(line.fee));
        SetCommandParam(QStringLiteral("VRATNE"), QVariant::fromValue(line.lateFee));
        SetCommandParam(QStringLiteral("ZALOHA"), QVariant::fromValue(line.deposit));
        // The due date is stored as midnight of that day, which CustomerOverdueLines compares
        // against.
        SetCommandParam(QStringLiteral("VRATIT"), QDateTime(line.due, QTime(0, 0)));
        SetCommandParam(QStringLiteral("DNY"), line.days);
        ExecCommand();
    }
    result.line = {};
    return LendWriteResult::Written;
}

} // namespace

LendWriteResult WriteLendDocument(qint64 customer, const QList<LendDocumentLine> &lines,
                                  const LendWriteProgress &progress)
{
    LendWriteResult result;
    // Held in an optional so its construction sits inside the try, and so it can be destroyed
    // explicitly after the rollback notice.
    std::optional<DeskTransaction> transaction;
    try {
        transaction.emplace(DeskTransaction::JournalLock);
        result.outcome = WriteStatements(customer, lines, progress, result);
        if (result.written()) {
            Notify(progress.commit);
            transaction->commit();
            return result;
        }
    } catch (const ECommitUnanswered &e) {
        result.outcome = LendWriteResult::Unanswered;
        result.error = e.detail();
        // No rollback notice here: the commit already went out and may have been written.
        return result;
    } catch (const EDatabaseError &e) {
        result.outcome = LendWriteResult::Failed;
        result.error = e.message();
    }
    // Reached after a refusal and after a database error, a refused commit included; reset then
    // destroys the transaction, whose guard rolls back.
    Notify(progress.rollback);
    transaction.reset();
    return result;
}

int CustomerVideosOut(qint64 customer)
{
    SetCommand(QStringLiteral("SELECT COUNT(*) FROM tab_pujckydetail WHERE PUJCENA=1 AND ZAKAZNIK=:ZAKAZNIK"));
    SetCommandParam(QStringLiteral("ZAKAZNIK"), customer);
    return ExecCommandValue().toInt();
}

QStringList CustomerLentSql()
{
    return {QStringLiteral("SELECT"),
            QStringLiteral("tab_pujckydetail.VIDEO,"),
            QStringLiteral("tab_video.TITUL,"),
            QStringLiteral("tab_nosic.NOSIC,"),
            QStringLiteral("tab_pujckydetail.PUJCENO,"),
            QStringLiteral("tab_pujckydetail.VRATIT"),
            QStringLiteral("FROM tab_pujckydetail"),
            QStringLiteral("JOIN tab_video ON (tab_pujckydetail.VIDEO=tab_video.VIDEO)"),
            QStringLiteral("JOIN tab_nosic ON (tab_video.NOSIC=tab_nosic.ID_NOSIC)"),
            QStringLiteral("WHERE tab_pujckydetail.PUJCENA=1 AND tab_pujckydetail.ZAKAZNIK=:ZAKAZNIK")};
}

// With VRATIT stored at midnight, a line due on the 5th counts for a runDate of the 6th but not
// for one of the 5th.
int CustomerOverdueLines(qint64 customer, const QDate &runDate)
{
    SetCommand(QStringLiteral(
        "SELECT COUNT(*) FROM tab_pujckydetail WHERE PUJCENA=1 AND VRATIT<:VRATIT AND ZAKAZNIK=:ZAKAZNIK"));
    SetCommandParam(QStringLiteral("VRATIT"), runDate);
    SetCommandParam(QStringLiteral("ZAKAZNIK"), customer);
    return ExecCommandValue().toInt();
}

LinePrices MediumPrices(const QString &medium)
{
    QSqlQuery prices = GetMediumPrices(medium);
    // Releases the prices query both on the normal return and when the throw below leaves.
    const auto release = qScopeGuard([&prices] { Release(prices); });
    if (!prices.next())
        throw EDatabaseError(QStringLiteral("Nosič \"%1\" není v číselníku nosičů.").arg(medium));
    // Read by position as fee, late fee and deposit, the order LinePrices is built in.
    return {Money::fromVariant(prices.value(0)), Money::fromVariant(prices.value(1)),
            Money::fromVariant(prices.value(2))};
}
