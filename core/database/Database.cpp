/*
 * Wraps connecting, switching to the program's database, the registered opening steps and the
 * maintenance actions so that each shows the hour-glass and an optional wait window, and turns any
 * std::exception into false. The wait window is a pair of callbacks, stored once and used by
 * Show/HideWaitWindow. The opening steps are kept sorted in a static list that OpenDatabase walks.
 * The password and rights checks query tab_uzivatel through the command helpers and are not
 * wrapped, so their errors reach the caller.
 */
#include "core/database/Database.h"

#include "core/database/Commands.h"
#include "core/database/Errors.h"
#include "core/database/Lookups.h"
#include "core/database/SqlServer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <vector>

namespace {

WaitWindow &waitWindow()
{
    // A function-local static exists by the first call of any of the wait-window functions;
    // callbacks left empty make showing and hiding do nothing.
    static WaitWindow window;
    return window;
}

// The hour-glass for the life of a scope, and the wait window when given a text.
class BusyGuard {
public:
    // The two flags record what the constructor actually did, so the destructor hides and restores
    // only that, in the reverse order.
    explicit BusyGuard(const QString &progress = QString()) : m_progress(!progress.isEmpty())
    {
        // A program without windows (a test, a tool) has no cursor to change.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_cursor = true;
        }
        if (m_progress)
            ShowWaitWindow(progress);
    }
    ~BusyGuard()
    {
        if (m_progress)
            HideWaitWindow();
        if (m_cursor)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would hide the window and restore the cursor a second time.
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    bool m_progress = false;
    bool m_cursor = false;
};

struct Step {
    int order;
    OpenStep run;
};

std::vector<Step> &openSteps()
{
    static std::vector<Step> steps;
    return steps;
}

// Runs work and turns every error into false.
template <typename F>
bool caught(F &&work)
{
    // Only exceptions derived from std::exception become false; any other kind still leaves the
    // call.
    try {
        return work();
    } catch (const std::exception &) {
        return false;
    }
}

SqlServer &server()
{
    // Throwing here, inside caught, makes every maintenance action report false when no server is
    // current.
    SqlServer *s = CurrentServer();
    if (!s)
        throw EDatabaseError(QStringLiteral("Databáze není připojena"));
    return *s;
}

} // namespace

void SetWaitWindow(WaitWindow window)
{
    waitWindow() = std::move(window);
}

void ShowWaitWindow(const QString &detail)
{
    if (waitWindow().show)
        waitWindow().show(detail);
}

void HideWaitWindow()
{
    if (waitWindow().hide)
        waitWindow().hide();
}

bool ConnectDatabase(const QString &Server, const QString &Database, const QString &User,
                     const QString &Password)
{
    BusyGuard busy(QStringLiteral("Probíhá připojování..."));
    return caught([&] {
        // Clearing first means a failure in create or open leaves no earlier connection behind.
        SetCurrentServer(nullptr); // closes the connection of an earlier attempt
        SetCurrentServer(SqlServer::create(Server));
        return CurrentServer()->open(Database, User, Password);
    });
}

bool UseDatabase()
{
    return caught([] {
        SqlServer &s = server();
        if (!s.databaseExists())
            return true;
        // Already open on the program's database: reopening would only repeat work.
        if (s.currentDatabase() == QLatin1String(SqlServer::ProgramDatabase) && s.isOpen())
            return true;
        return s.reopen(QString::fromLatin1(SqlServer::ProgramDatabase));
    });
}

void RegisterOpenStep(int order, OpenStep step)
{
    auto &steps = openSteps();
    // upper_bound finds the first element with a greater order, so a step goes after all equal
    // ones: with orders 10, 20, 20, 30, a new 20 lands at index 3.
    const auto at = std::upper_bound(steps.begin(), steps.end(), order,
                                     [](int o, const Step &s) { return o < s.order; });
    steps.insert(at, Step{order, std::move(step)});
}

void ClearOpenSteps()
{
    openSteps().clear();
}

bool OpenDatabase()
{
    BusyGuard busy;
    return caught([] {
        // The first step that returns false ends the loop; later steps do not run.
        for (const Step &step : openSteps())
            if (!step.run())
                return false;
        return true;
    });
}

bool ReindexDatabase()
{
    BusyGuard busy(QStringLiteral("Probíhá reindexování..."));
    return caught([] {
        server().reindex();
        return true;
    });
}

bool TruncateTransLog()
{
    BusyGuard busy(QStringLiteral("Vymazávání transakčního logu..."));
    return caught([] {
        server().truncateLog();
        return true;
    });
}

bool CreateDatabase()
{
    BusyGuard busy(QStringLiteral("Probíhá vytváření databáze..."));
    return caught([] {
        // Made beside the old database and swapped in: a failure or a kill half-way leaves
        // the old database whole, never none or one without its tables.
        server().resetDatabase();
        return true;
    });
}

bool CheckUserPassword(const QString &User, const QString &Password)
{
    if (!UserExists(User))
        return false;
    SetCommand(QStringLiteral("SELECT HESLO FROM tab_uzivatel WHERE UZIVATEL=:UZIVATEL"));
    SetCommandParam(QStringLiteral("UZIVATEL"), User);
    const QVariant stored = ExecCommandValue();
    // A stored NULL never matches, not even an empty Password.
    if (stored.isNull())
        return false; // no password of its own: only the server login can check it
    QString text = stored.toString();
    // Trailing spaces of the stored value are dropped before the exact, case-sensitive comparison:
    // a stored "abc  " matches "abc" but not "ABC".
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return Password == text;
}

const QStringList &UserRightColumns()
{
    // Built once; GetUserRight uses this list as the only names allowed into its statement.
    static const QStringList columns{
        QStringLiteral("ZAKAZNIK_EDITACE"), QStringLiteral("ZAKAZNIK_HISTORIE"),
        QStringLiteral("ZAKAZNIK_ODEBRAT"), QStringLiteral("VIDEO_EDITACE"),
        QStringLiteral("VIDEO_HISTORIE"), QStringLiteral("VIDEO_ODEBRAT"),
        QStringLiteral("NASTAVENI"), QStringLiteral("SPECIAL"), QStringLiteral("ADMIN")};
    return columns;
}

bool GetUserRight(const QString &User, const QString &Right)
{
    // The column name is pasted into the statement: only the nine right columns pass.
    if (!UserRightColumns().contains(Right))
        throw EDatabaseError(QStringLiteral("Neznámé oprávnění %1").arg(Right));
    // The name is checked before the user, so an unknown right throws even for a user who does not
    // exist.
    if (!UserExists(User))
        return false;
    SetCommand(QStringLiteral("SELECT %1 FROM tab_uzivatel WHERE UZIVATEL=:UZIVATEL").arg(Right));
    SetCommandParam(QStringLiteral("UZIVATEL"), User);
    const QVariant value = ExecCommandValue();
    // Any nonzero number counts as held, for example 1 or -1; NULL and 0 do not.
    return !value.isNull() && value.toLongLong() != 0;
}
