/*
 * Builds a name for putting a file aside, stamped with Now() to the second.
 */
#include "core/database/AsideName.h"

#include "core/database/Clock.h"

#include <QFileInfo>

QString AsideName(const QString &path)
{
    const QString stamp = Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.%2.bad").arg(path, stamp);
    // Counts up from 1 until no file has the name.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.%2-%3.bad").arg(path, stamp).arg(n);
    return aside;
}
