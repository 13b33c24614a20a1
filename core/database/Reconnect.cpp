#include "core/database/Reconnect.h"

#include "core/database/Errors.h"
#include "core/database/SqlServer.h"

#include <QSqlError>
#include <QThread>

namespace {

// What the reconnect keeps between the desk's actions. What is left for an action's end (a
// failed attempt that holds back the next ones, a reread, a loss to show) is noted with the
// depth of the action it came up in, 0 for none; an action ending hands what it has not done
// to the one around it.
struct State {
    DatabaseAction *innermost = nullptr;
    int depth = 0;
    int holds = 0;
    int attemptFailedAt = 0;
    int rereadAt = 0;
    int lossAt = 0;
    QString loss;
    std::function<void()> reread;
    std::function<bool()> userCheck;
};

State &state()
{
    static State s;
    return s;
}

std::function<void(const QString &)> &statementHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// A loss not yet shown keeps its reason: the reconnect that fails after it only follows it.
[[noreturn]] void LoseConnection(SqlServer &server, const QString &detail)
{
    if (!server.connectionLost())
        SqlServer::writeLog(QStringLiteral("Spojení s databází bylo přerušeno: %1").arg(detail));
    server.markLost(detail);
    State &s = state();
    if (s.lossAt == 0) {
        s.loss = detail;
        s.lossAt = s.depth;
    }
    throw EConnectionLost(s.lossAt > 0 ? s.loss : detail);
}

// Opens the connection again and checks the user as the log-in did; the reason otherwise.
std::optional<QString> Reconnect(SqlServer &server)
{
    if (!server.reconnect())
        return server.errorText().simplified();
    const std::function<bool()> check = state().userCheck;
    try {
        if (!check || check())
            return std::nullopt;
    } catch (const EConnectionLost &e) {
        server.close();
        return e.detail();
    } catch (const EDatabaseError &e) {
        server.close();
        return e.message();
    }
    server.close();
    return QStringLiteral("Přihlášení uživatele k databázi neproběhlo...");
}

} // namespace

void EnsureConnection()
{
    SqlServer *server = CurrentServer();
    if (!server || !server->connectionLost())
        return;
    State &s = state();
    if (s.holds > 0 || s.attemptFailedAt > 0)
        throw EConnectionLost(server->lossDetail());
    if (const std::optional<QString> failed = Reconnect(*server)) {
        s.attemptFailedAt = s.depth;
        LoseConnection(*server, *failed);
    }
    SqlServer::writeLog(QStringLiteral("Spojení s databází bylo obnoveno"));
    s.rereadAt = s.depth;
}

void RunWaited(const QString &statement, const std::function<void()> &work)
{
    SqlServer *server = CurrentServer();
    if (!server) {
        work();
        return;
    }
    if (statementHook())
        statementHook()(statement);
    if (!server->runWaited(work))
        LoseConnection(*server, GaveUpWaitingText());
}

bool RunWaitedCall(const QString &statement, const std::function<bool()> &call)
{
    bool ok = false;
    RunWaited(statement, [&] { ok = call(); });
    return ok;
}

QString GaveUpWaitingText()
{
    return QStringLiteral("Databázový server neodpověděl, čekání bylo přerušeno klávesou Esc");
}

void SetStatementHook(std::function<void(const QString &)> hook)
{
    statementHook() = std::move(hook);
}

void ThrowStatementError(const QSqlDriver *driver, const QSqlError &error, const QString &what)
{
    const QString text = error.text().isEmpty() ? what : error.text();
    if (SqlServer *server = CurrentServer()) {
        const QString gone = server->connectionLossOf(driver, error);
        if (!gone.isEmpty())
            LoseConnection(*server, gone);
    }
    throw EServerRefused(text);
}

void CheckBeforeWrite()
{
    SqlServer *server = CurrentServer();
    if (!server)
        return;
    const QString taken = server->databaseTakenAway();
    if (!taken.isEmpty())
        LoseConnection(*server, taken);
}

ConnectionHold::ConnectionHold()
{
    if (state().holds == 0)
        EnsureConnection();
    ++state().holds;
}

ConnectionHold::~ConnectionHold()
{
    --state().holds;
}

DatabaseAction::DatabaseAction()
    : m_enclosing(state().innermost), m_loopLevel(QThread::currentThread()->loopLevel())
{
    State &s = state();
    s.innermost = this;
    ++s.depth;
}

DatabaseAction::~DatabaseAction()
{
    State &s = state();
    s.innermost = m_enclosing;
    --s.depth;
    // A failed reconnect holds back the others until its action is over.
    if (s.attemptFailedAt > s.depth)
        s.attemptFailedAt = 0;
    s.rereadAt = qMin(s.rereadAt, s.depth);
    s.lossAt = qMin(s.lossAt, s.depth);
}

bool DatabaseAction::outermostOfItsLoop() const
{
    return !m_enclosing || m_enclosing->m_loopLevel < m_loopLevel;
}

void DatabaseAction::rereadAfterReconnect()
{
    State &s = state();
    if (s.rereadAt == 0 || s.rereadAt < s.depth || !outermostOfItsLoop())
        return;
    s.rereadAt = 0;
    if (s.reread)
        s.reread();
}

std::optional<QString> DatabaseAction::takeLoss()
{
    State &s = state();
    if (s.lossAt == 0 || s.lossAt < s.depth || !outermostOfItsLoop())
        return std::nullopt;
    s.lossAt = 0;
    return s.loss;
}

void DatabaseAction::lossShown()
{
    state().lossAt = 0;
}

void SetReconnectedHandler(std::function<void()> reread)
{
    state().reread = std::move(reread);
}

void SetReconnectUserCheck(std::function<bool()> check)
{
    state().userCheck = std::move(check);
}
