#include "platform/report/ReportRun.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"

#include <chrono>
#include <vector>

namespace quarvo::report {

namespace {
// How long a piece stopped without the waiting state may keep the server before its link is
// dropped: as long as the server is given to answer a cancel.
constexpr auto kStopGrace = std::chrono::seconds(3);
}  // namespace

ReportRun::ReportRun() = default;

ReportRun::ReportRun(data::Transaction& transaction) : transaction_(&transaction) {}

ReportRun::ReportRun(std::unique_ptr<data::Transaction> transaction)
    : ownTransaction_(std::move(transaction)), transaction_(ownTransaction_.get())
{
}

ReportRun::~ReportRun()
{
    end();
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

void ReportRun::stop(const std::shared_ptr<Piece>& piece) noexcept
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
        try {
            await(lock, piece->connection_, [&piece] { return piece->ended_; }, true);
        } catch (...) {
            // The waiting state itself failed (the work hands its own failures over, and none
            // comes here). The work uses what its owner frees once this returns: it is still
            // waited for, without the waiting state.
            if (!lock.owns_lock())
                lock.lock();
            outwait(lock, *piece);
        }
    }
    if (!joins)
        return;
    piece->thread_.join();
    std::lock_guard lock(mutex_);
    pieces_.remove(piece);
}

void ReportRun::outwait(std::unique_lock<std::mutex>& lock, const Piece& piece) noexcept
{
    const auto ended = [&piece] { return piece.ended_; };
    // As a stop through the waiting state does: the server is asked to end what it holds, and
    // the link is dropped when it does not answer in time.
    for (const bool drop : {false, true}) {
        if (ended() || !piece.connection_)
            break;
        lock.unlock();
        try {
            piece.connection_->cancelOperation(drop);
        } catch (...) {
            // Nothing more to ask of the server.
        }
        lock.lock();
        if (!drop)
            changed_.wait_for(lock, kStopGrace, ended);
    }
    changed_.wait(lock, ended);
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

void ReportRun::end() noexcept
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
