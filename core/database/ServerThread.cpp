/*
 * The window's thread puts a job on the worker's queue and waits on the condition variable the two
 * share; the worker runs the jobs one at a time, keeps what a job threw, marks it done and wakes
 * every waiter. A wait that lasts past the moment shows the wait window, filters the application's
 * input, and turns the events in short slices until the job is done. A counter tells other threads
 * that Esc is taken meanwhile. The last job ends the worker's loop, so the thread can be joined
 * after it.
 */
#include "core/database/ServerThread.h"

#include "core/database/DataSetRoutines.h"
#include "core/database/Database.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// How often the desk looks at its window's events while the wait window shows.
constexpr int LookEveryMs = 15;

// How many waits now show the wait window; it is atomic because other threads read it.
std::atomic<int> g_waitsTakingEsc = 0;

// While the desk waits with the wait window shown: Esc gives up; the other keys and clicks
// are held back, so that no action starts beside the one that waits, and the timers wait
// (a timer whose event is held back fires again at its next turn).
class WaitingInput : public QObject {
public:
    explicit WaitingInput(const std::function<void()> &giveUp) : m_giveUp(giveUp)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WaitingInput() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool gaveUp() const { return m_gaveUp; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Only the first Esc calls the giver-up; later ones are swallowed like the other keys.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_gaveUp) {
                m_gaveUp = true;
                if (m_giveUp)
                    m_giveUp();
            }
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
        case QEvent::Timer:
            return true;
        default:
            return false;
        }
    }

private:
    // A reference: the giver-up belongs to the caller of run, and this filter lives only within
    // that call.
    const std::function<void()> &m_giveUp;
    bool m_gaveUp = false;
};

} // namespace

bool ServerWaitTakesEsc()
{
    return g_waitsTakingEsc > 0;
}

// The thread: it takes one piece of work at a time, in the order handed over.
struct ServerThread::Worker {
    struct Job {
        std::function<void()> work;
        // Set only by end(): after this job the loop returns, and the thread can be joined.
        bool last = false;
        bool done = false;
        // What the work threw, rethrown on the waiting side.
        std::exception_ptr error;
    };

    std::mutex mutex;
    std::condition_variable changed;
    // Pointers to jobs on the hander's stack; each stays valid because the hander does not return
    // before its job is done.
    std::deque<Job *> jobs;
    std::thread thread;
    bool ended = false;

    Worker() { thread = std::thread([this] { loop(); }); }

    void loop()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !jobs.empty(); });
            Job *job = jobs.front();
            jobs.pop_front();
            // The lock is free while the work runs, so hand and awaitDone are never held up by it.
            lock.unlock();
            try {
                if (job->work)
                    job->work();
            } catch (...) {
                job->error = std::current_exception();
            }
            lock.lock();
            job->done = true;
            // notify_all because the loop and every waiter share one condition variable.
            changed.notify_all();
            if (job->last)
                return;
        }
    }

    void hand(Job &job)
    {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(&job);
        }
        changed.notify_all();
    }

    // Waits for the job's end; true when it ended within `ms`.
    bool awaitDone(Job &job, int ms)
    {
        std::unique_lock lock(mutex);
        // -1 waits without limit; 0 only looks whether the job is done.
        if (ms < 0) {
            changed.wait(lock, [&job] { return job.done; });
            return true;
        }
        return changed.wait_for(lock, std::chrono::milliseconds(ms), [&job] { return job.done; });
    }

    void end(const std::function<void()> &work)
    {
        // A second end, such as the destructor's after finish, does nothing.
        if (ended)
            return;
        Job job;
        job.work = work;
        job.last = true;
        hand(job);
        thread.join();
        ended = true;
    }
};

ServerThread::ServerThread() : m_worker(std::make_unique<Worker>()) {}

ServerThread::~ServerThread()
{
    m_worker->end({});
}

void ServerThread::finish(const std::function<void()> &work)
{
    m_worker->end(work);
}

bool ServerThread::run(const std::function<void()> &work, const QString &waitText,
                       const std::function<void()> &giveUp)
{
    // Work handed from the thread to itself would wait forever on a job queued behind the one
    // running.
    if (std::this_thread::get_id() == m_worker->thread.get_id()) {
        work();
        return true;
    }
    bool gaveUp = false;
    Worker::Job job;
    job.work = work;
    m_worker->hand(job);
    const QCoreApplication *app = QCoreApplication::instance();
    const bool events = app && app->thread() == QThread::currentThread();
    // A job that ends in 120 ms returns after this first wait, and no window shows; one still
    // running at 300 ms gets the wait window.
    if (!events || !m_worker->awaitDone(job, WaitWindowAfterMs)) {
        if (events) {
            WaitingInput input(giveUp);
            HourGlass hourGlass;
            ShowWaitWindow(waitText);
            ++g_waitsTakingEsc;
            while (!m_worker->awaitDone(job, 0)) {
                QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
                // This sleeps at most LookEveryMs and wakes early when the job ends, so the events
                // are turned about every 15 ms.
                m_worker->awaitDone(job, LookEveryMs);
            }
            --g_waitsTakingEsc;
            HideWaitWindow();
            // The answer reports an Esc even when the work then ended on its own.
            gaveUp = input.gaveUp();
        } else {
            m_worker->awaitDone(job, -1);
        }
    }
    // What the work threw wins over an Esc.
    if (job.error)
        std::rethrow_exception(job.error);
    return !gaveUp;
}
