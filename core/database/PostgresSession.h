#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// What every connection of the desk to a PostgreSQL server is opened with, the program's
// and the clerk reader's alike.

// The libpq options of the connection: a server that does not answer fails the log-in
// within seconds, and a connection whose network is gone is noticed by the desk.
QStringList DeskConnectOptions();
// A libpq connection string with those options, for the server's tools (pg_dump, pg_restore).
QString DeskConnectionString(const QString &host, int port, const QString &user, const QString &database);

// Sets up a new session by running statements through `exec`, which says whether the
// server took one: no notices, the desk's time zone (LOCALTIMESTAMP and the defaults are
// desk time), a backslash an ordinary letter in a quoted text (the free filter's check
// reads texts so), and a statement of a desk that has died or lost its network ended by
// the server. Throws EDatabaseError with `lastError()` when the server refuses one.
void SetDeskSession(const std::function<bool(const QString &)> &exec, const std::function<QString()> &lastError);
