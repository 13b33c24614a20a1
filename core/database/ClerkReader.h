#pragma once
#include "core/database/Errors.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class RowReader;

// A statement that carries a condition a clerk typed (the free filter) never runs on the
// program's connection. It runs on a connection of its own, in a thread of its own,
// behind the engine's wall: on the embedded engine a read-only connection whose
// authorizer lets through only reads of the columns a clerk may read (ClerkColumns.h) and
// the listed functions; on PostgreSQL a reader role's connection that may only read those
// columns, each statement inside a read-only transaction that is rolled back, its locks
// let go. Each statement is bounded by a time limit, and the clerk may stop it sooner
// with Esc while the wait window shows.

// A statement that the clerk stopped with Esc or that ran past the time limit.
class EClerkStopped : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The reader cannot connect: the server lacks the reader role, the database file is gone.
class EClerkUnavailable : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The engine's connection for such statements. Every member but the constructor runs
// in the reader's thread.
class ClerkConnection {
public:
    virtual ~ClerkConnection() = default;
    // Opens the connection, or throws EDatabaseError saying why it cannot.
    virtual void open() = 0;
    virtual bool isOpen() const = 0;
    // Runs `text` as one statement that only reads and hands its rows to `read`. Throws
    // EDatabaseError when the engine refuses it, EClerkStopped when `stop` was raised or
    // `timeLimitMs` passed before it ended.
    virtual void run(const QString &text, int timeLimitMs, const std::atomic<bool> &stop,
                     const std::function<void(RowReader &)> &read) = 0;
    // The server's process of the open connection (0: none, or an engine without one); read
    // from any thread.
    qint64 serverPid() const { return m_serverPid; }

protected:
    std::atomic<qint64> m_serverPid = 0;
};

class ClerkReader {
public:
    // Starts the thread; the connection is opened in it at the first statement.
    explicit ClerkReader(std::unique_ptr<ClerkConnection> connection);
    // Closes the connection in its thread and ends the thread.
    ~ClerkReader();
    ClerkReader(const ClerkReader &) = delete;
    ClerkReader &operator=(const ClerkReader &) = delete;

    // Runs `text` and hands its rows to `read` (called in the reader's thread) while the
    // desk waits: the wait window shows after a moment, Esc stops the statement, the
    // desk's other keys and clicks are held back, and its timers wait. Throws as
    // ClerkConnection::run does; a connection that cannot be opened throws
    // EClerkUnavailable with the reason.
    void run(const QString &text, const std::function<void(RowReader &)> &read);
    // The server's process of the reader's connection, 0 while it has none: a restore counts
    // it among this desk's own sessions.
    qint64 serverPid() const;

    // How long one statement may run: every ordinary condition on a large shop ends well
    // within it.
    static constexpr int DefaultTimeLimitMs = 30000;
    static int timeLimitMs();
    // Another limit, for the tests; 0 puts the default back.
    static void setTimeLimitMs(int ms);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

// The warning's second line for a statement that EClerkStopped stopped: by the clerk, or
// by the time limit.
QString ClerkStoppedText(bool byClerk);
