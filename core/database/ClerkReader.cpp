/*
 * Runs a clerk's condition on a connection of its own inside a ServerThread. The Worker owns both
 * the connection and the thread. run() opens the connection lazily, inside the thread. It passes
 * the time limit, read afresh at each run, and a stop flag that the lambda given to ServerThread
 * raises.
 */
#include "core/database/ClerkReader.h"

#include "core/database/ServerThread.h"

namespace {

// Zero, or any value not above zero, means no override: timeLimitMs() then falls back to
// DefaultTimeLimitMs.
int g_timeLimitMs = 0;

} // namespace

QString ClerkStoppedText(bool byClerk)
{
    return byClerk ? QStringLiteral("Filtrování bylo přerušeno klávesou Esc")
                   : QStringLiteral("Filtrování trvalo déle než %1 s a bylo přerušeno")
                         .arg(ClerkReader::timeLimitMs() / 1000);
}

int ClerkReader::timeLimitMs()
{
    return g_timeLimitMs > 0 ? g_timeLimitMs : DefaultTimeLimitMs;
}

void ClerkReader::setTimeLimitMs(int ms)
{
    g_timeLimitMs = ms;
}

// The reader's thread and its connection, which lives and dies in it.
struct ClerkReader::Worker {
    std::unique_ptr<ClerkConnection> connection;
    ServerThread thread;

    explicit Worker(std::unique_ptr<ClerkConnection> c) : connection(std::move(c)) {}
    ~Worker()
    {
        // The connection is reset from within the thread through finish(), where it was opened and
        // used.
        thread.finish([this] { connection.reset(); });
    }
};

ClerkReader::ClerkReader(std::unique_ptr<ClerkConnection> connection)
    : m_worker(std::make_unique<Worker>(std::move(connection)))
{
}

ClerkReader::~ClerkReader() = default;

qint64 ClerkReader::serverPid() const
{
    return m_worker->connection->serverPid();
}

void ClerkReader::run(const QString &text, const std::function<void(RowReader &)> &read)
{
    std::atomic<bool> stop = false;
    const int limit = timeLimitMs();
    ClerkConnection &connection = *m_worker->connection;
    m_worker->thread.run(
        [&] {
            if (!connection.isOpen()) {
                try {
                    connection.open();
                } catch (const EDatabaseError &e) {
                    // Rethrowing as EClerkUnavailable, with the engine's message kept, lets
                    // callers tell a failed open from a statement the engine refused.
                    throw EClerkUnavailable(e.message());
                }
            }
            connection.run(text, limit, stop, read);
        },
        QStringLiteral("Probíhá filtrování databáze... (Esc přeruší)"), [&stop] { stop = true; });
}
