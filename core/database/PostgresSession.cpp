#include "core/database/PostgresSession.h"

#include "core/database/Errors.h"

#include <QDateTime>
#include <QTimeZone>

QStringList DeskConnectOptions()
{
    // What the desk sent and the server never acknowledged (a statement sent into a cut
    // network) ends the connection after tcp_user_timeout; a connection that only waits for
    // its answer (the network cut while a statement runs) is probed after keepalives_idle
    // and ends as soon as a probe goes unanswered for as long.
    return {QStringLiteral("connect_timeout=5"),      QStringLiteral("keepalives=1"),
            QStringLiteral("keepalives_idle=10"),     QStringLiteral("keepalives_interval=5"),
            QStringLiteral("keepalives_count=3"),     QStringLiteral("tcp_user_timeout=15000")};
}

QString DeskConnectionString(const QString &host, int port, const QString &user, const QString &database)
{
    const auto quoted = [](QString value) {
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    QStringList parts{QStringLiteral("host=") + quoted(host), QStringLiteral("port=%1").arg(port),
                      QStringLiteral("user=") + quoted(user), QStringLiteral("dbname=") + quoted(database)};
    return (parts + DeskConnectOptions()).join(QLatin1Char(' '));
}

void SetDeskSession(const std::function<bool(const QString &)> &exec, const std::function<QString()> &lastError)
{
    const auto run = [&](const QString &statement) {
        if (!exec(statement))
            throw EDatabaseError(lastError());
    };
    exec(QStringLiteral("SET client_min_messages TO warning")); // no notices on stderr
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (zone.isEmpty() || !exec(QStringLiteral("SET TIME ZONE '%1'").arg(QString(zone).replace(u'\'', u' ')))) {
        // An unknown zone name: the present offset from UTC as an interval.
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        const QString interval = QStringLiteral("%1%2:%3")
                                     .arg(offset < 0 ? u'-' : u'+')
                                     .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                     .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
        run(QStringLiteral("SET TIME ZONE INTERVAL '%1' HOUR TO MINUTE").arg(interval));
    }
    run(QStringLiteral("SET standard_conforming_strings = on"));
    // The server looks at the desk's socket while a statement runs and ends it when the
    // desk is gone; its keepalives find a network that went away.
    for (const char *setting : {"client_connection_check_interval = 2000", "tcp_keepalives_idle = 30",
                                "tcp_keepalives_interval = 10", "tcp_keepalives_count = 3"})
        run(QStringLiteral("SET %1").arg(QLatin1String(setting)));
}
