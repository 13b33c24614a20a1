/*
 * Locks are taken by opening or creating the lock file and putting a non-blocking flock on that
 * descriptor, which m_fd then keeps as the sign of a held lock; closing it in release() drops the
 * lock. tryLock is one attempt, which lockWithin repeats every 10 ms. create makes the file with
 * O_EXCL and checks that the name still leads to it. isHeld probes with a descriptor of its own.
 * Each taking call releases this object's earlier lock first.
 */
#include "core/database/FileLock.h"

#include "core/database/Errors.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns an errno code into an EDatabaseError naming the path; it never returns.
[[noreturn]] void fail(const QString &path, int code)
{
    throw EDatabaseError(QStringLiteral("Soubor %1 nelze otevřít: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(code))));
}

} // namespace

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    // Without this check, release() would close this object's own descriptor and the lock would be
    // lost.
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool FileLock::tryLock(const QString &path, Mode mode)
{
    release();
    // Read access is enough for flock; a folder others may only read still works.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path, errno);
    if (::flock(fd, (mode == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // errno is saved first because close() may overwrite it.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return false;
        fail(path, code);
    }
    m_fd = fd;
    return true;
}

bool FileLock::lockWithin(const QString &path, Mode mode, int waitMs)
{
    constexpr int StepMs = 10;
    // Example with waitMs 25: attempts at waited 0, 10, 20 and 30, then false at 30 >= 25, so four
    // attempts and three sleeps; waitMs 0 gives a single attempt.
    for (int waited = 0;; waited += StepMs) {
        if (tryLock(path, mode))
            return true;
        if (waited >= waitMs)
            return false;
        ::usleep(StepMs * 1000);
    }
}

void FileLock::create(const QString &path)
{
    release();
    // O_EXCL makes an existing file an error (EEXIST), thrown by fail.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        fail(path, code);
    }
    // Another desk clearing leftovers may have removed the file between its making and
    // the lock: then the name no longer leads to the locked file.
    struct stat own, named;
    if (::fstat(fd, &own) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0
        || own.st_ino != named.st_ino || own.st_dev != named.st_dev) {
        ::close(fd);
        throw EDatabaseError(QStringLiteral("Soubor %1 byl odstraněn").arg(path));
    }
    m_fd = fd;
}

void FileLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FileLock::isHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Any flock failure counts as held; when the probe succeeds, the close below drops its lock at
    // once.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}
