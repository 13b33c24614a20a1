#include "support/DesktopLocale.h"

#include <QLocale>

#include <clocale>
#include <cstdio>

QString TestDesktopLocale()
{
    return qEnvironmentVariable("VALMEDO_TEST_DESKTOP");
}

QString DesktopLocaleMismatch(const QString &name)
{
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (QString::fromLatin1(numeric) != name)
        return QStringLiteral("the C library's numbers follow the locale \"%1\", not \"%2\" (is it made? see tests/CMakeLists.txt)")
            .arg(QString::fromLatin1(numeric), name);
    char written[32];
    std::snprintf(written, sizeof written, "%.2f", 44.35);
    if (QString::fromLatin1(written) != QLatin1String("44,35"))
        return QStringLiteral("the C library writes 44.35 as \"%1\" in the locale \"%2\", not with a decimal comma")
            .arg(QString::fromLatin1(written), name);
    if (QLocale::system().decimalPoint() != QLatin1String(","))
        return QStringLiteral("Qt's system locale %1 has no decimal comma").arg(QLocale::system().name());
    return {};
}
