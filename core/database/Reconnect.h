#pragma once
#include <QString>
#include <functional>
#include <optional>

class QSqlDriver;
class QSqlError;

// The desk's connection when it goes: the server restarted, the session was ended, the
// network cut, or the embedded database file taken away. A statement that fails for that
// reason marks the connection lost and throws EConnectionLost (a transaction cut by it is
// rolled back as any refused one). The next action opens it again as the log-in did, with
// the same log-in, and checks the user again; at that action's end the desk reads again
// what it shows. Never inside a transaction or a read-only scope: their statements fail
// until it has ended. While the server stays away each action fails within the time-out
// of one connection attempt.

// The one check at the start of an action (the command routines, the begin of a
// transaction): opens a lost connection again. Throws EConnectionLost when it stays lost.
void EnsureConnection();

// Throws the error of a statement that failed through `driver` (error's text, or `what`
// when it has none): EConnectionLost when the connection is gone, EServerRefused otherwise.
[[noreturn]] void ThrowStatementError(const QSqlDriver *driver, const QSqlError &error, const QString &what);

// Runs `work`, the driver's calls of one statement of the program's connection (`statement`,
// its text), where the desk waits for its server without hanging its window
// (SqlServer::runWaited). When the clerk gave up the wait with Esc, the connection is lost,
// whatever the work did: EConnectionLost with GaveUpWaitingText(). `work` must not throw.
void RunWaited(const QString &statement, const std::function<void()> &work);
// RunWaited for a driver's call that says whether the statement went through; what it said
// (false: the driver's error is left where the call leaves it).
bool RunWaitedCall(const QString &statement, const std::function<bool()> &call);
// The second line of the warning of a wait the clerk gave up.
QString GaveUpWaitingText();
// For the tests: `hook` runs before each statement that RunWaited hands over, with its text,
// on the desk's thread (a test stops the server's process there); none: nothing.
void SetStatementHook(std::function<void(const QString &statement)> hook);

// Before a write transaction begins and before it commits: EConnectionLost, the connection
// marked lost, when the database the desk has open is no longer the one in its place.
void CheckBeforeWrite();

// While one lives, the connection keeps a session state of its own (a transaction, a
// read-only scope) and is never opened again; the outermost opens a lost one first.
class ConnectionHold {
public:
    ConnectionHold();
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold &) = delete;
    ConnectionHold &operator=(const ConnectionHold &) = delete;
};

// One action of the desk: an event of the main loop and what its handler does, the events
// its modal windows take meanwhile being actions inside it. A reconnect that failed is not
// tried again before the action it failed in is over, so that an action waits for one
// attempt at most. What a reconnect leaves to do waits for the end of the outermost action
// of the event loop it happened in: the loop of the main window, or of a modal window.
class DatabaseAction {
public:
    DatabaseAction();
    ~DatabaseAction();
    DatabaseAction(const DatabaseAction &) = delete;
    DatabaseAction &operator=(const DatabaseAction &) = delete;

    // At the action's end: when the connection was opened again during it, runs the
    // handler that reads again what the desk shows (its errors reach the caller).
    void rereadAfterReconnect();
    // At the action's end: the second line of the warning of a loss noticed during it and
    // not yet shown (one a transaction only reported as not written), once.
    std::optional<QString> takeLoss();
    // The caller has shown an EConnectionLost: its loss is not shown again.
    static void lossShown();

private:
    // Whether this action came straight from an event loop, not from inside another action.
    bool outermostOfItsLoop() const;

    DatabaseAction *m_enclosing;
    int m_loopLevel;
};

// What reads again what the desk shows after a reconnect (the main window's); none: nothing.
void SetReconnectedHandler(std::function<void()> reread);
// The log-in's check of the person at the desk, run again after each reconnect; false
// leaves the connection closed.
void SetReconnectUserCheck(std::function<bool()> check);
