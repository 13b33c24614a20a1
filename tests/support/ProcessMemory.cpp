/*
 * Reads a process's memory figures from Linux /proc text files and resets its peak. Each call
 * opens the file again, so a figure reflects the moment of the call. A process that is gone gives
 * an empty read, which the readers turn into -1.
 */
#include "support/ProcessMemory.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace {

QString procFile(qint64 pid, const char *name)
{
    // A pid of 0 or below reads /proc/self, the calling process.
    return pid > 0 ? QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name))
                   : QStringLiteral("/proc/self/%1").arg(QLatin1String(name));
}

QByteArray readProc(qint64 pid, const char *name)
{
    QFile file(procFile(pid, name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A figure in kilobytes of /proc/PID/status ("VmHWM", "VmRSS"); -1 when it cannot be read.
qint64 statusKb(qint64 pid, const char *field)
{
    // It matches the field name, a colon, blanks, digits and "kB": "VmRSS:   12345 kB" gives
    // 12345.
    const QRegularExpression line(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(field)));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(readProc(pid, "status")));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

qint64 PeakMemoryKb(qint64 pid)
{
    return statusKb(pid, "VmHWM");
}

qint64 ResidentMemoryKb(qint64 pid)
{
    return statusKb(pid, "VmRSS");
}

bool ResetPeakMemory(qint64 pid)
{
    QFile file(procFile(pid, "clear_refs"));
    // Success needs both the open and a write of exactly that one byte.
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

qint64 AddressSpaceLimit(qint64 pid)
{
    const QRegularExpression line(QStringLiteral("Max address space\\s+(\\S+)"));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(readProc(pid, "limits")));
    bool number = false;
    // The field is text: "unlimited" does not convert, so number stays false and the result is -1.
    const qint64 bytes = match.hasMatch() ? match.captured(1).toLongLong(&number) : -1;
    return number ? bytes : -1;
}
