/*
 * Keeps the password as a fixed 33-byte record: a length byte, then that many Windows-1250 bytes,
 * then zeros. The record goes to and from disk through CipherStream under the key that
 * MakePasswordKey derives with HashText on every call. Writing runs MakePasswordRecord, then
 * EncipherPasswordRecord, then a QSaveFile commit. Reading runs the open, then
 * DecipherPasswordFile, then PasswordRecordText.
 */
#include "core/SystemPassword.h"

#include "core/PwdStream.h"
#include "core/Texts.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

TCipherKey MakePasswordKey()
{
    TCipherKey key;
    HashText(key.data(), int(key.size()), QByteArray());
    return key;
}

bool PasswordStorable(const QString &password)
{
    return EncodeWindows1250(password.left(PasswordMaxLength)).has_value();
}

TPasswordRecord MakePasswordRecord(const QString &password)
{
    const std::optional<QByteArray> bytes = EncodeWindows1250(password.left(PasswordMaxLength));
    if (!bytes)
        throw ECipherException(QStringLiteral("Password character outside code page 1250"));
    TPasswordRecord record{};
    // Windows-1250 is a single-byte code page, so the byte count equals the character count, at
    // most 32. record{} has already zeroed the bytes after them.
    record[0] = quint8(bytes->size());
    std::copy(bytes->begin(), bytes->end(), record.begin() + 1);
    return record;
}

QString PasswordRecordText(const TPasswordRecord &record)
{
    // qMin keeps a record whose length byte exceeds 32 from reading past its 33 bytes.
    const int n = qMin<int>(record[0], PasswordMaxLength);
    return DecodeWindows1250(
        QByteArray(reinterpret_cast<const char *>(record.data()) + 1, n));
}

QByteArray EncipherPasswordRecord(const TPasswordRecord &record)
{
    // The record is wrapped in a memory buffer because CipherStream works on devices; true here
    // and false in DecipherPasswordFile choose the direction.
    QByteArray plain(reinterpret_cast<const char *>(record.data()), qsizetype(record.size()));
    QBuffer in(&plain);
    in.open(QIODevice::ReadOnly);
    QByteArray cipher;
    QBuffer out(&cipher);
    out.open(QIODevice::WriteOnly);
    CipherStream(in, out, MakePasswordKey(), true);
    return cipher;
}

TPasswordRecord DecipherPasswordFile(QIODevice &file)
{
    // Deciphering must begin at the device's first byte even when the device has already been
    // read.
    file.seek(0);
    QByteArray plain;
    QBuffer out(&plain);
    out.open(QIODevice::WriteOnly);
    CipherStream(file, out, MakePasswordKey(), false);

    TPasswordRecord record{};
    // At most 33 bytes are copied. For example, 20 deciphered bytes fill record[0..19] and leave
    // record[20..32] zero.
    const qsizetype n = qMin<qsizetype>(plain.size(), qsizetype(record.size()));
    std::copy(plain.cbegin(), plain.cbegin() + n, record.begin());
    if (record[0] > PasswordMaxLength)
        throw ECipherException(QStringLiteral("Invalid file format"));
    return record;
}

void WritePasswordFile(const QString &fileName, const QString &password)
{
    // Enciphered in memory first, then the whole file replaced at once: a failure never
    // leaves a half-written file behind.
    const QByteArray cipher = EncipherPasswordRecord(MakePasswordRecord(password));
    QSaveFile file(fileName);
    // The owner-only permissions are set before the cipher is written. Any failing step cancels
    // the save and leaves the existing file in place.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly)
        || file.write(cipher) != cipher.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ECipherException(
            QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, reason));
    }
}

QString ReadPasswordFile(const QString &fileName)
{
    QFile file(fileName);
    // A failed open gets its own exception type, so the caller can tell an unreadable file from
    // one that fails to decipher.
    if (!file.open(QIODevice::ReadOnly))
        throw EPasswordFileUnreadable(
            QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()));
    return PasswordRecordText(DecipherPasswordFile(file));
}
