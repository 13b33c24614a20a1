#include "core/DeskTransaction.h"

#include "core/database/Errors.h"
#include "core/database/Commands.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

DeskTransaction::DeskTransaction(Lock lock)
    : m_refused(std::make_unique<RefusedCommandHold>())
{
    QSqlDatabase db = CurrentConnection();
    if (lock == JournalLock) {
        const QStringList statements = CurrentServer()->dialect().journalLock();
        for (int i = 0; i < statements.size(); ++i) {
            QSqlQuery q(db);
            const QString &statement = statements.at(i);
            if (!RunWaitedCall(statement, [&] { return q.exec(statement); })) {
                const QSqlError error = q.lastError();
                if (i > 0) // the transaction is open: end it before the error goes on
                    RunWaited(QStringLiteral("ROLLBACK"), [&db] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); });
                ThrowStatementError(db.driver(), error, statement);
            }
        }
    } else if (!RunWaitedCall(QStringLiteral("BEGIN"), [&db] { return db.transaction(); })) {
        ThrowStatementError(db.driver(), db.lastError(), QStringLiteral("BEGIN"));
    }
    m_active = true;
    try {
        CheckBeforeWrite();
    } catch (...) {
        rollback();
        throw;
    }
}

DeskTransaction::~DeskTransaction()
{
    rollback();
}

void DeskTransaction::commit()
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Transakce již byla ukončena"));
    // What is committed must go into the database in its place: a file taken away since
    // the begin refuses the work here, not after the clerk was told it is written.
    try {
        CheckBeforeWrite();
    } catch (...) {
        rollback();
        throw;
    }
    QSqlDatabase db = CurrentConnection();
    try {
        if (!RunWaitedCall(QStringLiteral("COMMIT"), [&db] { return db.commit(); })) {
            // read before the rollback, which sets the connection's error anew
            const QSqlError error = db.lastError();
            rollback();
            ThrowStatementError(db.driver(), error, QStringLiteral("COMMIT"));
        }
    } catch (const EConnectionLost &e) {
        // The commit went out and its answer never came: the server may have written the
        // work or not, and only the database can tell.
        m_active = false;
        m_refused->Release();
        throw ECommitUnanswered(e.detail());
    }
    m_active = false;
    m_refused->Release();
}

void DeskTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    QSqlDatabase db = CurrentConnection();
    try {
        RunWaited(QStringLiteral("ROLLBACK"), [&db] { db.rollback(); });
    } catch (const EDatabaseError &) {
        // Given up with the connection: the server rolls back what a lost session left.
    }
    m_refused->Release();
}
