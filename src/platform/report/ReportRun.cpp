#include "platform/report/ReportRun.h"

#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"

#include <chrono>
#include <vector>

namespace quarvo::report {

namespace {
thread_local ReportRun* currentRun = nullptr;
}  // namespace

ReportRun::ReportRun() = default;

ReportRun::ReportRun(std::unique_ptr<data::Transaction> transaction) : transaction_(std::move(transaction)) {}

ReportRun::~ReportRun()
{
    end();
}

ReportRun* ReportRun::current()
{
    return currentRun;
}

ReportRun::Current::Current(ReportRun* run) : previous_(currentRun)
{
    currentRun = run;
}

ReportRun::Current::~Current()
{
    currentRun = previous_;
}

std::shared_ptr<ReportRun::Piece> ReportRun::start(std::function<void(const Piece&)> work, data::Connection* connection)
{
    std::lock_guard lock(mutex_);
    if (cancelled())
        throw data::AbortError();
    auto piece = std::make_shared<Piece>();
    piece->connection_ = connection;
    // The run holds the piece until it has been joined.
    Piece* running = piece.get();
    piece->thread_ = std::thread([this, running, work = std::move(work)] {
        try {
            work(*running);
        } catch (...) {
            // The work hands its own failures over; nothing may leave the thread.
        }
        {
            std::lock_guard ended(mutex_);
            running->ended_ = true;
        }
        changed_.notify_all();
    });
    pieces_.push_back(piece);
    return piece;
}

void ReportRun::stop(const std::shared_ptr<Piece>& piece)
{
    if (!piece)
        return;
    bool joins = false;
    {
        std::unique_lock lock(mutex_);
        piece->stop_ = true;
        // One caller joins the thread; another (from the waiting state's event loop) only waits
        // for the work to end.
        joins = !piece->joining_ && piece->thread_.joinable();
        piece->joining_ = true;
        await(lock, piece->connection_, [&piece] { return piece->ended_; }, true);
    }
    if (!joins)
        return;
    piece->thread_.join();
    std::lock_guard lock(mutex_);
    pieces_.remove(piece);
}

void ReportRun::cancel()
{
    {
        std::lock_guard lock(mutex_);
        cancelled_.store(true, std::memory_order_release);
        for (const auto& piece : pieces_)
            piece->stop_ = true;
    }
    changed_.notify_all();
}

void ReportRun::end()
{
    cancel();
    std::vector<std::shared_ptr<Piece>> running;
    {
        std::lock_guard lock(mutex_);
        running.assign(pieces_.begin(), pieces_.end());
    }
    for (const auto& piece : running)
        stop(piece);
}

data::ServerWorkEnd ReportRun::waitUntil(std::unique_lock<std::mutex>& lock, data::Connection* connection,
                                         const std::function<bool()>& ready)
{
    const data::ServerWorkEnd end = await(lock, connection, [&] { return ready() || cancelled(); }, false);
    if (!ready())
        throw data::AbortError();
    return end;
}

data::ServerWorkEnd ReportRun::await(std::unique_lock<std::mutex>& lock, data::Connection* connection,
                                     const std::function<bool()>& ended, bool stopping)
{
    if (ended())
        return {};
    if (!connection) {
        changed_.wait(lock, ended);
        return {};
    }
    lock.unlock();
    data::ServerWorkEnd end;
    try {
        end = data::waitForServerWork(
            *connection,
            [&] {
                std::lock_guard asked(mutex_);
                return ended();
            },
            [&](int ms) {
                std::unique_lock paused(mutex_);
                changed_.wait_for(paused, std::chrono::milliseconds(ms), ended);
            },
            stopping ? std::function<void()>() : [this] { cancel(); }, stopping);
    } catch (...) {
        lock.lock();
        throw;
    }
    lock.lock();
    return end;
}

}  // namespace quarvo::report
