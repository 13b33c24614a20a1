#pragma once
#include "core/database/Errors.h"
#include "core/database/Reconnect.h"

#include <memory>

class RefusedCommandHold;

// The commit of a desk transaction went to the server, but the connection was lost before
// its answer came: the work may be written or not (a lend, a return: the journal tells).
class ECommitUnanswered : public EConnectionLost {
public:
    using EConnectionLost::EConnectionLost;
};

// One change made at the desk (a new, edited or removed customer or video, a lend, a
// return, an import) as one transaction of the program's connection. It begins on
// construction, optionally taking the journal lock first (a transaction that gives out
// "the highest plus one" or checks that a video is not out must win or wait, never
// both desks win). Only commit() keeps the work; leaving the scope otherwise rolls it
// back. A caller shows its refusal only after the guard has rolled back (leave the
// scope, or call rollback()), so no lock is held while a message waits for the clerk.
// A lost connection is opened again before the transaction begins, never inside it; the
// database is checked to be still the one in its place as it begins and before it commits.
class DeskTransaction {
public:
    enum Lock { NoLock, JournalLock };
    explicit DeskTransaction(Lock lock = NoLock);
    ~DeskTransaction();
    DeskTransaction(const DeskTransaction &) = delete;
    DeskTransaction &operator=(const DeskTransaction &) = delete;

    // Commits; throws EDatabaseError (after rolling back) when the server refuses, and
    // ECommitUnanswered when the connection went before the server's answer came.
    void commit();
    // Rolls back now; harmless when already ended.
    void rollback();
    bool active() const { return m_active; }

private:
    ConnectionHold m_hold;
    bool m_active = false;
    // Refused statements are freed only after the rollback (PostgreSQL).
    std::unique_ptr<RefusedCommandHold> m_refused;
};
