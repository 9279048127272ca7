#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace quarvo::walk {

// Watches the window thread from a thread of its own. The walk calls turned() at every step; when
// no step comes for `limitSeconds`, the watchdog writes what the walk last did and aborts the
// window thread, so that the crash reporter writes that thread's stack.
class Watchdog {
public:
    explicit Watchdog(int limitSeconds);
    ~Watchdog();

    // The window thread turned; `what` is the step it begins (kept for the report of a hang).
    void turned(const QByteArray& what);

private:
    void watch();

    const std::chrono::seconds limit_;
    const pthread_t windowThread_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point last_;
    QByteArray what_;
    std::thread thread_;
};

}  // namespace quarvo::walk
