#pragma once

#include "platform/data/ServerCall.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace quarvo::data {
class Connection;
class Transaction;
}  // namespace quarvo::data

namespace quarvo::report {

// One run of a report, from its set-up until its preview closes: the transaction its queries read
// in, the work it does on other threads (rows fetched while the pages are laid out), one cancel for
// all of that work, and the one way the report waits for it. A report is made with its run, and
// each of its queries is given the run as it is given its transaction: no query works outside the
// run of its report, so that the preview's Cancel and close reach every thread the report works
// on. Closing the preview, Escape, Cancel and a failure all end it with end().
class ReportRun {
public:
    // A run that reads no database (a report of rows held in memory): a query given it fails to open.
    ReportRun();
    // A run whose queries read in `transaction`, which stays the caller's and outlives the run.
    explicit ReportRun(data::Transaction& transaction);
    // A run whose queries read in `transaction` (one of its own, so that no other report's launch
    // ends it), ended with the run.
    explicit ReportRun(std::unique_ptr<data::Transaction> transaction);
    // Ends the run (see end()).
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // The transaction the queries of the run read in (null: none).
    data::Transaction* transaction() const { return transaction_; }

    // A piece of work on a thread of the run.
    class Piece {
    public:
        // The piece was stopped, or the run cancelled: the work ends at its next step.
        bool stopping() const { return stop_.load(std::memory_order_relaxed); }

    private:
        friend class ReportRun;
        std::atomic<bool> stop_{false};
        bool ended_ = false;
        bool joining_ = false;
        data::Connection* connection_ = nullptr;
        std::thread thread_;
    };
    // Starts `work` on a thread of its own; `connection` is the server it works with (null: none).
    // Throws data::AbortError when the run is cancelled.
    std::shared_ptr<Piece> start(std::function<void(const Piece&)> work, data::Connection* connection);
    // Stops a piece and waits until it has ended (see waitUntil); a stop asked for while another
    // stop of the same piece waits (from the waiting state's event loop) only waits for the work
    // to end. Never throws: the work has ended when it returns, whatever the waiting state did.
    void stop(const std::shared_ptr<Piece>& piece) noexcept;

    // Stops every piece of work and every wait of the run; the report then stops at its next
    // step or wait. Any thread may call it.
    void cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // Cancels the run and waits until every piece of its work has ended. Never throws.
    void end() noexcept;

    // The lock that guards what the pieces hand over; notify() after a hand-over.
    std::mutex& mutex() const { return mutex_; }
    void notify() const { changed_.notify_all(); }

    // Waits, holding `lock` on mutex() whenever `ready` is asked, until `ready` holds: quietly for
    // a moment, then (on the window's thread) with the program's waiting state for the server of
    // `connection`, whose Cancel cancels the run. Throws data::AbortError when the run is cancelled
    // first. Returns how the wait for the server ended, for a failure handed over by the work.
    data::ServerWorkEnd waitUntil(std::unique_lock<std::mutex>& lock, data::Connection* connection,
                                  const std::function<bool()>& ready);

private:
    // Waits until `ended` holds; `stopping`: the work was told to end and only the server holds it.
    data::ServerWorkEnd await(std::unique_lock<std::mutex>& lock, data::Connection* connection,
                              const std::function<bool()>& ended, bool stopping);
    // Waits, holding `lock`, until `piece` has ended, without the waiting state.
    void outwait(std::unique_lock<std::mutex>& lock, const Piece& piece) noexcept;

    std::unique_ptr<data::Transaction> ownTransaction_;
    data::Transaction* transaction_ = nullptr;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::list<std::shared_ptr<Piece>> pieces_;
};

}  // namespace quarvo::report
