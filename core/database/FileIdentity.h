#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// What tells a file from another put at its path later. The device and the inode number
// are not enough: a file system gives a freed inode number to the next file made at once,
// so a file deleted and a copy put at its path may carry the same pair. The file's birth
// time (to the nanosecond) and the generation number that the file system draws at random
// for every new inode tell them apart; each is compared where both sides have it. The device
// number counts only where neither is known (a file system may offer neither): it may change
// when the machine starts again, and the file with it would not be the same.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    std::optional<qint64> birthSeconds;
    std::optional<quint32> birthNanoseconds;
    std::optional<quint32> generation;

    bool sameFileAs(const FileIdentity &other) const;

    // One line of text, and back; nothing for a text that is not one.
    QString toText() const;
    static std::optional<FileIdentity> fromText(const QString &text);

    // The file open as `fd`; throws EDatabaseError when the system cannot say.
    static FileIdentity of(int fd);
};
