#include "core/database/ClerkReader.h"

#include "core/database/DataSetRoutines.h"
#include "core/database/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace {

int g_timeLimitMs = 0;

// The wait window comes only for a statement that takes a while, not for every filter.
constexpr int WaitWindowAfterMs = 300;
// How often the desk looks at its window's events while it waits.
constexpr int LookEveryMs = 15;

// While the desk waits for the reader: Esc stops the statement; the other keys and
// clicks are held back, so that no action starts beside the one that waits.
class WaitingInput : public QObject {
public:
    explicit WaitingInput(std::atomic<bool> &stop) : m_stop(stop)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WaitingInput() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                m_stop = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

private:
    std::atomic<bool> &m_stop;
};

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

// The reader's thread: it takes one job at a time; the connection lives and dies in it.
struct ClerkReader::Worker {
    struct Job {
        std::function<void()> work;
        bool done = false;
        std::exception_ptr error;
    };

    std::unique_ptr<ClerkConnection> connection;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job *> jobs;
    bool ending = false;
    std::thread thread;

    explicit Worker(std::unique_ptr<ClerkConnection> c) : connection(std::move(c))
    {
        thread = std::thread([this] { loop(); });
    }

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            ending = true;
        }
        changed.notify_all();
        thread.join();
    }

    void loop()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return ending || !jobs.empty(); });
            if (jobs.empty())
                break;
            Job *job = jobs.front();
            jobs.pop_front();
            lock.unlock();
            try {
                job->work();
            } catch (...) {
                job->error = std::current_exception();
            }
            lock.lock();
            job->done = true;
            changed.notify_all();
        }
        lock.unlock();
        connection.reset(); // closed in the thread that opened it
    }

    // Runs work in the thread; the caller's thread waits for it, looking at its window's
    // events meanwhile (timers excluded) when it has them.
    void runAndWait(const std::function<void()> &work, std::atomic<bool> &stop)
    {
        Job job{work, false, nullptr};
        {
            std::lock_guard lock(mutex);
            jobs.push_back(&job);
        }
        changed.notify_all();
        const bool events = QCoreApplication::instance() != nullptr
            && QCoreApplication::instance()->thread() == QThread::currentThread();
        std::unique_ptr<WaitingInput> input;
        std::optional<HourGlass> hourGlass;
        if (events) {
            input = std::make_unique<WaitingInput>(stop);
            hourGlass.emplace();
        }
        QElapsedTimer waited;
        waited.start();
        bool shown = false;
        std::unique_lock lock(mutex);
        while (!job.done) {
            if (events) {
                lock.unlock();
                if (!shown && waited.elapsed() >= WaitWindowAfterMs) {
                    ShowWaitWindow(QStringLiteral("Probíhá filtrování databáze... (Esc přeruší)"));
                    shown = true;
                }
                QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
                lock.lock();
            }
            changed.wait_for(lock, std::chrono::milliseconds(LookEveryMs), [&job] { return job.done; });
        }
        lock.unlock();
        if (shown)
            HideWaitWindow();
        if (job.error)
            std::rethrow_exception(job.error);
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
    m_worker->runAndWait(
        [&] {
            if (!connection.isOpen()) {
                try {
                    connection.open();
                } catch (const EDatabaseError &e) {
                    throw EClerkUnavailable(e.message());
                }
            }
            connection.run(text, limit, stop, read);
        },
        stop);
}
