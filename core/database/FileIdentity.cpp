#include "core/database/FileIdentity.h"

#include "core/database/Errors.h"

#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

bool FileIdentity::sameFileAs(const FileIdentity &other) const
{
    if (inode != other.inode)
        return false;
    const bool births = birthSeconds && other.birthSeconds;
    const bool generations = generation && other.generation;
    if (births && (*birthSeconds != *other.birthSeconds || birthNanoseconds != other.birthNanoseconds))
        return false;
    if (generations && *generation != *other.generation)
        return false;
    // The device number may change from one start of the machine to the next (a file system
    // mounted again, a disk found in another order), while the log of a desk cut off by a
    // power failure must still be replayed: it counts only where nothing else does.
    return births || generations || device == other.device;
}

QString FileIdentity::toText() const
{
    const QString none = QStringLiteral("-");
    return QStringLiteral("device=%1 inode=%2 birth=%3 generation=%4")
        .arg(device)
        .arg(inode)
        .arg(birthSeconds ? QStringLiteral("%1.%2").arg(*birthSeconds).arg(birthNanoseconds.value_or(0), 9, 10,
                                                                                QLatin1Char('0'))
                          : none)
        .arg(generation ? QString::number(*generation) : none);
}

std::optional<FileIdentity> FileIdentity::fromText(const QString &text)
{
    const QStringList fields = text.trimmed().split(QLatin1Char(' '));
    if (fields.size() != 4)
        return std::nullopt;
    QStringList values;
    for (const char *name : {"device=", "inode=", "birth=", "generation="}) {
        const QString &field = fields.at(values.size());
        if (!field.startsWith(QLatin1String(name)))
            return std::nullopt;
        values << field.mid(qsizetype(std::strlen(name)));
    }
    FileIdentity identity;
    bool ok = false;
    identity.device = values.at(0).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    identity.inode = values.at(1).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (values.at(2) != QLatin1String("-")) {
        const QStringList birth = values.at(2).split(QLatin1Char('.'));
        bool nanoOk = false;
        if (birth.size() != 2)
            return std::nullopt;
        identity.birthSeconds = birth.at(0).toLongLong(&ok);
        identity.birthNanoseconds = birth.at(1).toUInt(&nanoOk);
        if (!ok || !nanoOk)
            return std::nullopt;
    }
    if (values.at(3) != QLatin1String("-")) {
        identity.generation = values.at(3).toUInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return identity;
}

FileIdentity FileIdentity::of(int fd)
{
    struct statx st;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0)
        throw EDatabaseError(QStringLiteral("Soubor databáze nelze prověřit: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
    FileIdentity identity;
    identity.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    identity.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        identity.birthSeconds = st.stx_btime.tv_sec;
        identity.birthNanoseconds = st.stx_btime.tv_nsec;
    }
    // Not every file system keeps one (a tmpfs does not): then the others count.
    // The call is declared with a long; the file systems write an int of it.
    long generation = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
        identity.generation = quint32(generation);
    return identity;
}
