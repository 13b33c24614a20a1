/*
 * Tells whether a file belongs to the program, by name or through a link. Fixed names are compared
 * in lower case, and a case-insensitive pattern catches their companions. For example,
 * "Pondeli.bak" matches at ".bak" at its end, and "valmedo4.db-wal" matches at ".db-".
 */
#include "core/ProgramFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

bool IsProgramFileName(const QString &fileName)
{
    static const QSet<QString> names = {"valmedo4.pwd", "valmedo4.ini", "valmedo4.log", "master.db"};
    // "Valmedo4.log.20261212-093000.bad", "Valmedo4.log.tmp-…", "valmedo4.db-wal", "Pondeli.bak"
    static const QRegularExpression companions(QStringLiteral("^valmedo4\\.(pwd|ini|log)\\.|\\.(db|bak)([.-]|$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    return names.contains(fileName.toLower()) || companions.match(fileName).hasMatch();
}

bool IsProgramFile(const QString &path)
{
    const QFileInfo file(path);
    if (IsProgramFileName(file.fileName()))
        return true;
    // canonicalFilePath resolves the link, so a link is judged by its target's name. A missing
    // file is given no target, and then only its own name counts.
    const QString target = file.exists() ? QFileInfo(file.canonicalFilePath()).fileName() : QString();
    return !target.isEmpty() && IsProgramFileName(target);
}
