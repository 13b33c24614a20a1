#include "catalogue/FilterStore.h"

#include "catalogue/FilterRules.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/ProgramFiles.h"
#include "core/RunGlobals.h"
#include "core/database/BrowseQuery.h"
#include "core/database/ClerkReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Why the file at `path` is one of the program's own, by its name or the name of the file
// a link leads to; empty when it is not.
QString programFileRefusal(const QString &path)
{
    if (IsProgramFile(path))
        return QStringLiteral("%1 je soubor programu Valmedo, ne filtr").arg(QFileInfo(path).fileName());
    return {};
}

// The file's first bytes, up to one past the largest filter; why they cannot be read. Only
// a plain file is opened: a FIFO or a device would keep the desk waiting.
QByteArray filterBytes(const QString &path, QString *refusal)
{
    const QString name = QFileInfo(path).fileName();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        *refusal = fd >= 0 || code == EISDIR ? QStringLiteral("%1 není soubor").arg(name)
                                             : QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(strerror(code)));
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *refusal = QStringLiteral("%1: %2").arg(name, file.errorString());
        return {};
    }
    const QByteArray bytes = file.read(FilterFileLimit + 1);
    const QString why = file.error() != QFileDevice::NoError ? file.errorString() : FilterBytesRefusal(bytes);
    if (!why.isEmpty())
        *refusal = QStringLiteral("%1 %2").arg(name, why);
    return bytes;
}

} // namespace

FilterFileRead ReadFilterFile(const QString &path)
{
    FilterFileRead read;
    read.refusal = programFileRefusal(path);
    if (!read.refusal.isEmpty())
        return read;
    const QByteArray bytes = filterBytes(path, &read.refusal);
    if (read.refusal.isEmpty())
        read.text = FilterFileText(bytes);
    return read;
}

QString FilterFileRefusal(const QString &path, bool writing)
{
    QString refusal = programFileRefusal(path);
    if (refusal.isEmpty() && writing && QFileInfo::exists(path))
        filterBytes(path, &refusal); // an existing file is written over only when it is a filter's text
    return refusal;
}

QString WriteFilterFile(const QString &path, const QString &memoText)
{
    const QString refusal = FilterFileRefusal(path, true);
    if (!refusal.isEmpty())
        return refusal;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(FilterFileBytes(memoText)) < 0 || !file.commit())
        return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), file.errorString());
    return {};
}

FreeFilterOutcome ApplyFreeFilter(BrowseQuery &query, const QString &where)
{
    const FilterRefusal refused = RefusedFilter(where);
    if (!refused.isEmpty()) {
        // A word the check does not run says nothing to the clerk; a bound says which.
        logFilter(where, refused.word.isEmpty() ? refused.reason : QStringLiteral("slovo %1").arg(refused.word));
        query.setWhere(QString());
        query.open();
        return {false, refused.word.isEmpty() ? refused.reason : NoSpecification};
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
