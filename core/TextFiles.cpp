#include "core/TextFiles.h"

#include "core/database/AsideName.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

bool IsTextFile(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // decodes only as it becomes a text
    if (!utf8.hasError())
        return true;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F)
            return false;
    }
    return true;
}

QString SetFileAside(const QString &fileName)
{
    const QString aside = AsideName(fileName);
    // What it held (a log's customers' names) is kept for its owner's eyes only.
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QFile::rename(fileName, aside) ? aside : QString();
}

QString SetAsideLogText(const QString &fileName, const QString &aside)
{
    return QStringLiteral("Soubor [%1] není textový, uložen jako [%2]")
        .arg(QFileInfo(fileName).fileName(), QFileInfo(aside).fileName());
}
