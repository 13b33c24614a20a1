#include "catalogue/FilterStore.h"

#include "catalogue/FilterRules.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/RunGlobals.h"
#include "core/database/BrowseQuery.h"
#include "core/database/ClerkReader.h"

namespace {

const QString FilterWarning = QStringLiteral("Chyba při filtrování databáze...");
const QString NoSpecification = QStringLiteral("Specifikace není k dispozici");

// The condition on one line, cut to a length a log line can bear.
QString loggedCondition(const QString &where)
{
    constexpr qsizetype Longest = 500;
    QString line = where.simplified();
    if (line.size() > Longest)
        line = line.left(Longest) + QStringLiteral("…");
    return line;
}

// "Filtr [user] [condition] [Ok]", or with "[Error] [why]" when it did not run.
void logFilter(const QString &where, const QString &failure)
{
    TLog *log = MainLog();
    if (!log)
        return;
    QString line = QStringLiteral("Filtr [%1] [%2] [%3]")
                       .arg(UserName(), loggedCondition(where), ResultText(failure.isEmpty()));
    if (!failure.isEmpty())
        line += QStringLiteral(" [%1]").arg(failure.simplified());
    log->AddLog(line);
}

// The warning's second line for a statement the wall stopped or could not run; the
// server's own refusal of a text stays in the log.
QString warningDetail(const EDatabaseError &why)
{
    if (dynamic_cast<const EClerkStopped *>(&why) || dynamic_cast<const EClerkUnavailable *>(&why))
        return why.message();
    return NoSpecification;
}

} // namespace

FreeFilterOutcome ApplyFreeFilter(BrowseQuery &query, const QString &where)
{
    const QString refused = RefusedFilterWord(where);
    if (!refused.isEmpty()) {
        logFilter(where, QStringLiteral("slovo %1").arg(refused));
        query.setWhere(QString());
        query.open();
        return {false, NoSpecification};
    }
    try {
        query.openClerkWhere(where);
    } catch (const EDatabaseError &e) {
        logFilter(where, e.message());
        return {false, warningDetail(e)};
    }
    if (!where.isEmpty())
        logFilter(where, QString());
    return {true, QString()};
}

void ReportDroppedFreeFilters()
{
    BrowseQuery::setClerkWhereDropped([](const QString &where, const EDatabaseError &why) {
        logFilter(where, why.message());
        ShowWarning(false, FilterWarning, warningDetail(why));
    });
}
