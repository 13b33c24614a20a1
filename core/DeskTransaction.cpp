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
            if (!q.exec(statements.at(i))) {
                if (i > 0) // the transaction is open: end it before the error goes on
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                ThrowStatementError(q.driver(), q.lastError(), statements.at(i));
            }
        }
    } else if (!db.transaction()) {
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
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        rollback();
        ThrowStatementError(db.driver(), error, QStringLiteral("COMMIT"));
    }
    m_active = false;
    m_refused->Release();
}

void DeskTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    CurrentConnection().rollback();
    m_refused->Release();
}
