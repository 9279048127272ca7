#include "platform/data/ServerCall.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

#include <ibase.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quarvo::data {

namespace {

// One call handed to the helper thread.
struct Task {
    const std::function<void()>* call = nullptr;
    std::exception_ptr error;
    bool done = false;
};

// The helper thread that runs the routed calls, one at a time.
class Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void post(Task& task)
    {
        {
            std::lock_guard lock(mutex_);
            task_ = &task;
        }
        wake_.notify_all();
    }

    // Waits up to `ms` for the task; true when it is done.
    bool waitFor(Task& task, int ms)
    {
        std::unique_lock lock(mutex_);
        return doneSignal_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return task.done; });
    }

    bool done(const Task& task)
    {
        std::lock_guard lock(mutex_);
        return task.done;
    }

private:
    void loop()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || task_; });
            if (stop_)
                return;
            Task* task = task_;
            task_ = nullptr;
            lock.unlock();
            try {
                (*task->call)();
            } catch (...) {
                task->error = std::current_exception();
            }
            lock.lock();
            task->done = true;
            doneSignal_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable doneSignal_;
    Task* task_ = nullptr;
    bool stop_ = false;
    std::thread thread_;
};

Worker& worker()
{
    static Worker w;
    return w;
}

ServerWaitHandler* installedHandler = nullptr;
std::thread::id handlerThread;
int patience = 1000;
std::atomic<int> linkTimeoutSeconds{10};
bool callInFlight = false;

// How long a cancel request may go unanswered before the link is dropped.
constexpr qint64 kCancelGraceMs = 3000;

// The program is ending (a stop signal): when that was asked, on the steady clock; -1 until then.
std::atomic<qint64> stopAskedAtMs{-1};

qint64 steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds since the program was asked to end; -1 while it was not.
qint64 sinceStopMs()
{
    const qint64 at = stopAskedAtMs.load();
    return at < 0 ? -1 : steadyNowMs() - at;
}
// What the program needs after its last call was given up, to end within the limit: the
// attachment let go, the windows closed.
constexpr qint64 kEndingReserveMs = 2000;
// How often the link is checked while a call waits.
constexpr qint64 kProbeEveryMs = 3000;

// A check that the server still takes attachments, on a thread of its own: a check that hangs
// (a stalled link) is left to end by itself and then tidies up after itself.
struct Probe {
    std::mutex mutex;
    bool finished = false;
    bool answered = false;
};

std::shared_ptr<Probe> startProbe(const Connection& connection)
{
    auto probe = std::make_shared<Probe>();
    std::function<bool()> check = connection.linkCheck(linkTimeoutSeconds.load());
    std::thread([probe, check = std::move(check)] {
        const bool answered = check();
        std::lock_guard lock(probe->mutex);
        probe->answered = answered;
        probe->finished = true;
    }).detach();
    return probe;
}

class Wait : public ServerWait {
public:
    // `done` tells whether the call (or the work waited for) has come back; `clock` runs since
    // it began; `onCancel` runs when the wait is cancelled, before the server is asked.
    Wait(std::function<bool()> done, Connection& connection, const QElapsedTimer& clock,
         std::function<void()> onCancel = {})
        : done_(std::move(done)), connection_(connection), clock_(clock), onCancel_(std::move(onCancel))
    {
    }

    bool finished() const override { return done_() || poll(); }
    void cancel() override { requestCancel(); }
    bool cancelling() const override { return cancelling_; }
    qint64 elapsed() const override { return clock_.elapsed(); }

    bool userCancelled() const { return cancelling_ && !dropped_; }
    bool linkLost() const { return linkLost_; }
    bool dropped() const { return dropped_; }

private:
    void requestCancel() const
    {
        if (cancelling_)
            return;
        cancelling_ = true;
        cancelAt_ = clock_.elapsed();
        if (onCancel_)
            onCancel_();
        connection_.cancelOperation(false);
    }

    // The layer's own checks while the handler waits; false (not finished) in every case.
    bool poll() const
    {
        const qint64 now = clock_.elapsed();
        // Once the program is asked to end, no call keeps it waiting beyond the link check's
        // limit, counted from the request: cancelled in time for the cancel's grace, dropped
        // early enough for the program to end within the limit.
        const qint64 sinceStop = sinceStopMs();
        if (sinceStop >= 0 && !dropped_) {
            const qint64 limit = linkTimeoutSeconds.load() * 1000LL - kEndingReserveMs;
            if (sinceStop >= limit - kCancelGraceMs)
                requestCancel();
            if (sinceStop >= limit)
                drop();
        }
        if (cancelling_ && !dropped_ && now - cancelAt_ > kCancelGraceMs)
            drop();
        if (!dropped_ && linkTimeoutSeconds.load() > 0 && connection_.isRemote()) {
            const qint64 limit = linkTimeoutSeconds.load() * 1000LL;
            if (probe_) {
                bool finished = false;
                bool answered = false;
                {
                    std::lock_guard lock(probe_->mutex);
                    finished = probe_->finished;
                    answered = probe_->answered;
                }
                if (finished) {
                    probeUnanswered_ = !answered;
                    probe_.reset();
                    lastProbe_ = now;
                } else if (now - probeAt_ > limit) {
                    probeUnanswered_ = true;  // no answer in time; a late one still counts
                }
            } else if (now - lastProbe_ >= kProbeEveryMs) {
                probe_ = startProbe(connection_);
                probeAt_ = now;
            }
            // The link is lost only when the server has answered neither way for the whole
            // limit: it took no new attachment, and the call's own attachment, silent since the
            // call began, has not answered either. A new attachment alone can fail or be slow
            // while the one in use still answers (a server under heavy load), and that link
            // is kept.
            if (probeUnanswered_ && now >= limit && !done_()) {
                linkLost_ = true;
                drop();
            }
        }
        return false;
    }
    void drop() const
    {
        dropped_ = true;
        connection_.cancelOperation(true);
    }

    std::function<bool()> done_;
    Connection& connection_;
    QElapsedTimer clock_;
    std::function<void()> onCancel_;
    mutable bool cancelling_ = false;
    mutable qint64 cancelAt_ = 0;
    mutable bool dropped_ = false;
    mutable bool linkLost_ = false;
    mutable std::shared_ptr<Probe> probe_;
    mutable qint64 probeAt_ = 0;
    mutable bool probeUnanswered_ = false;  // the last check got no answer from the server
    mutable qint64 lastProbe_ = -kProbeEveryMs;  // the first check starts with the wait
};

ServerWorkEnd endOf(const Wait& wait)
{
    return {wait.userCancelled(), wait.dropped(), wait.linkLost(), wait.elapsed()};
}

// The error the caller sees after the wait ended by a cancel or a dropped link.
[[noreturn]] void rethrowAfterWait(const ServerWorkEnd& wait, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DbError& e) {
        if (wait.dropped) {
            const QString why = wait.linkLost
                ? QStringLiteral("The server did not answer for %1 seconds and no longer takes connections: "
                                 "the connection to the server is lost.")
                      .arg(wait.elapsedMs / 1000)
                : QStringLiteral("The request was cancelled; the server did not answer the cancel, so the "
                                 "connection to the server was dropped.");
            QList<intptr_t> codes = e.codes();
            if (!e.isConnectionLost())
                codes.prepend(isc_network_error);
            throw DbError(why + QLatin1Char('\n') + e.text(), codes, e.sqlState());
        }
        if (wait.userCancelled && e.hasCode(isc_cancelled))
            throw AbortError();
        throw;
    }
}

}  // namespace

void setServerWaitHandler(ServerWaitHandler* handler, int patienceMs)
{
    installedHandler = handler;
    handlerThread = std::this_thread::get_id();
    patience = qMax(0, patienceMs);
}

ServerWaitHandler* serverWaitHandler()
{
    return installedHandler;
}

bool serverCallsRouted()
{
    return installedHandler && std::this_thread::get_id() == handlerThread && !callInFlight;
}

bool serverBusy()
{
    return callInFlight;
}

void giveUpServerWaits()
{
    qint64 unset = -1;
    stopAskedAtMs.compare_exchange_strong(unset, steadyNowMs());
}

void resumeServerWaits()
{
    stopAskedAtMs = -1;
}

void setServerLinkTimeout(int seconds)
{
    linkTimeoutSeconds = qMax(0, seconds);
}

int serverLinkTimeout()
{
    return linkTimeoutSeconds.load();
}

void serverCall(Connection& connection, const std::function<void()>& call)
{
    // A call made while another waits (a timer or a repaint during the waiting state) runs
    // where it is made: the helper thread is busy with the first.
    if (!serverCallsRouted()) {
        call();
        return;
    }
    Task task;
    task.call = &call;
    QElapsedTimer clock;
    clock.start();
    callInFlight = true;
    struct InFlight {
        ~InFlight() { callInFlight = false; }
    } inFlight;
    worker().post(task);
    if (worker().waitFor(task, patience)) {
        if (task.error)
            std::rethrow_exception(task.error);
        return;
    }
    Wait wait([&task] { return worker().done(task); }, connection, clock);
    installedHandler->waitForServer(wait);
    // The handler returns once the call is back, unless its waiting was ended from outside (the
    // program is ending): nobody can cancel the call then, so it is cancelled here, and dropped
    // with its link when the server does not answer the cancel.
    if (!worker().done(task))
        wait.cancel();
    while (!worker().waitFor(task, 100))
        wait.finished();
    if (task.error)
        rethrowAfterWait(endOf(wait), task.error);
}

ServerWorkEnd waitForServerWork(Connection& connection, const std::function<bool()>& done,
                                const std::function<void(int ms)>& pause, const std::function<void()>& onCancel,
                                bool stopping)
{
    QElapsedTimer clock;
    clock.start();
    const bool routed = serverCallsRouted();
    if (!routed && !stopping) {
        while (!done())
            pause(100);
        return {};
    }
    // Quietly for the patience, as a call waits.
    while (!done()) {
        const qint64 left = patience - clock.elapsed();
        if (left <= 0)
            break;
        pause(int(qMin<qint64>(left, 100)));
    }
    if (done())
        return {};
    Wait wait(done, connection, clock, onCancel);
    // Work being stopped by its owner that has not stopped within the patience is held up by the
    // server: the server is asked to end it, and its link dropped when it does not answer.
    if (stopping)
        wait.cancel();
    if (routed) {
        callInFlight = true;
        struct InFlight {
            ~InFlight() { callInFlight = false; }
        } inFlight;
        installedHandler->waitForServer(wait);
        // Ended from outside (the program is ending): cancelled here, as a call is.
        if (!done())
            wait.cancel();
    }
    while (!wait.finished())
        pause(100);
    return endOf(wait);
}

void rethrowServerWorkFailure(const ServerWorkEnd& end, std::exception_ptr error)
{
    rethrowAfterWait(end, error);
}

}  // namespace quarvo::data
