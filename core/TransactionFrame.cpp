#include "core/TransactionFrame.h"

#include "core/DeskTransaction.h"
#include "core/database/Errors.h"
#include "core/Modal.h"
#include "core/database/Commands.h"
#include "core/database/Reconnect.h"
#include "core/database/SqlServer.h"

#include <QDialog>
#include <optional>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace {

// The open frame's transaction; none outside a frame. It begins with the frame's first
// statement, not with the window: what the window reads before it changes anything is read
// as it stands, never from a snapshot that another desk's change would make stale meanwhile
// (the embedded engine refuses a write from such a snapshot, and the window's change would
// be lost). From its first change on the frame holds the write lock, as the open
// transaction always did.
std::optional<DeskTransaction> *g_frameTransaction = nullptr;

void execSql(const QString &text)
{
    QSqlQuery q(CurrentConnection());
    if (!RunWaitedCall(text, [&] { return q.exec(text); }))
        ThrowStatementError(q.driver(), q.lastError(), text);
}

} // namespace

bool ExecInTransaction(QDialog *window)
{
    std::optional<DeskTransaction> transaction;
    int result = QDialog::Rejected;
    {
        std::optional<DeskTransaction> *outer = g_frameTransaction;
        g_frameTransaction = &transaction;
        const auto leave = qScopeGuard([outer] { g_frameTransaction = outer; });
        result = ExecModal(window);
    }
    if (result != QDialog::Accepted)
        return false; // the guard rolls back
    if (transaction)
        transaction->commit();
    return true;
}

bool InTransactionFrame()
{
    return g_frameTransaction != nullptr;
}

void FrameStatement(const std::function<void()> &statement)
{
    if (!InTransactionFrame()) {
        statement();
        return;
    }
    if (!*g_frameTransaction)
        g_frameTransaction->emplace();
    execSql(QStringLiteral("SAVEPOINT frame_statement"));
    // A refused statement's query is freed only after the rollback to the savepoint.
    RefusedCommandHold hold;
    try {
        statement();
    } catch (...) {
        try {
            execSql(QStringLiteral("ROLLBACK TO SAVEPOINT frame_statement"));
            execSql(QStringLiteral("RELEASE SAVEPOINT frame_statement"));
        } catch (const EDatabaseError &) {
            // the statement's own error is the one to report
        }
        hold.Release();
        throw;
    }
    execSql(QStringLiteral("RELEASE SAVEPOINT frame_statement"));
}
