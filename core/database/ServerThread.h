#pragma once
#include <QString>
#include <functional>
#include <memory>

// A thread of its own for work that waits for a database server (a statement and its
// answer), so that the desk's window never waits inside a call that cannot paint. The
// window's thread hands the work over and waits for its end. Most work ends within a
// moment, and then nothing else happens meanwhile. Past that moment the wait window shows
// and repaints, and Esc gives up: the waiting side calls the giver-up it was handed, whose
// work (stopping the statement, shutting the connection) makes the work in the thread end
// soon. Meanwhile nothing else of the desk runs: the clerk's other keys and clicks are held
// back, and the timers wait, so that no action starts beside the one that waits and no
// second statement goes to the connection. A thread without the application's events (a
// tool, or the work's own thread) only waits.
class ServerThread {
public:
    ServerThread();
    // Ends the thread once the work handed to it is done.
    ~ServerThread();
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    // Runs `work` in the thread and waits for its end, as above; `waitText` is the wait
    // window's second line. Rethrows what the work threw. Called from the thread itself, it
    // runs the work at once. False when the clerk gave up the wait with Esc.
    bool run(const std::function<void()> &work, const QString &waitText, const std::function<void()> &giveUp);
    // Runs `work` in the thread as its last piece (what was opened there is closed there),
    // without looking at the events, and ends the thread.
    void finish(const std::function<void()> &work);

    // The moment a wait lasts before the wait window shows.
    static constexpr int WaitWindowAfterMs = 300;

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

// Whether the desk waits for a server now with the wait window shown, taking Esc; read from
// any thread (a test presses Esc once it does).
bool ServerWaitTakesEsc();
