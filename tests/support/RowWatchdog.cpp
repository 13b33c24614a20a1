#include "support/RowWatchdog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long a row that the Esc did not end may run on before the program ends.
constexpr std::chrono::seconds EndAfterEsc(60);

// The row the test runs now, as "function(tag)"; empty outside the rows. Main thread only.
QByteArray currentRow()
{
    const char *function = QTest::currentTestFunction();
    if (!function)
        return {};
    const char *tag = QTest::currentDataTag();
    return QByteArray(function) + '(' + (tag ? tag : "") + ')';
}

// Esc where the program waits: the open popup or modal window, or else the application
// itself, whose filters (the clerk reader's wait) see every key. Main thread only.
void pressEsc()
{
    QObject *target = QCoreApplication::instance();
    if (qobject_cast<QApplication *>(target)) {
        if (QWidget *window = QApplication::activePopupWidget())
            target = window;
        else if (QWidget *modal = QApplication::activeModalWidget())
            target = modal;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { watch(); }) {}

    // Before the application object goes: nothing is posted to it any more.
    void end()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    // Noted by the main thread each time the watchdog asks where it is.
    void seen(const QByteArray &row)
    {
        std::lock_guard lock(m_mutex);
        if (row != m_row) {
            m_row = row;
            m_since = Clock::now();
        }
    }

    void watch()
    {
        std::unique_lock lock(m_mutex);
        QByteArray pressed;
        while (!m_changed.wait_for(lock, std::chrono::seconds(1), [this] { return m_ending; })) {
            // Asked anew each second; a main thread that does not answer stays in its row.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { seen(currentRow()); },
                                      Qt::QueuedConnection);
            if (m_row.isEmpty())
                continue;
            const auto running = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_since);
            if (running >= m_limit + EndAfterEsc)
                qFatal("The row %s has run for %lld s and does not end", m_row.constData(),
                       static_cast<long long>(running.count()));
            if (running >= m_limit && pressed != m_row) {
                pressed = m_row;
                std::fprintf(stderr, "The row %s has run for %lld s: the watchdog presses Esc\n", m_row.constData(),
                             static_cast<long long>(running.count()));
                std::fflush(stderr);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [row = m_row] {
                        if (currentRow() == row) // not a row that came after it
                            pressEsc();
                    },
                    Qt::QueuedConnection);
            }
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ending = false;
    QByteArray m_row;
    Clock::time_point m_since;
    std::thread m_thread;
};

Watchdog *g_watchdog = nullptr;

} // namespace

void StartRowWatchdog()
{
    if (g_watchdog)
        return;
    const int limit = qEnvironmentVariableIntValue("VALMEDO_TEST_ROW_LIMIT");
    g_watchdog = new Watchdog(std::chrono::seconds(limit > 0 ? limit : RowLimitSeconds));
    // Ended with the application object, and kept: a question posted to the application
    // before it ended may still find it. A later application object gets a watchdog of its
    // own.
    qAddPostRoutine([] {
        g_watchdog->end();
        g_watchdog = nullptr;
    });
}
