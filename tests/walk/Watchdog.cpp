/*
 * Runs a checker thread that wakes once a second. When no turned() has come within the limit, it
 * prints the last step and sends SIGABRT to the window thread. If the process is still alive 30 s
 * later, it exits with status 4. One mutex guards every shared field.
 */
#include "Watchdog.h"

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace quarvo::walk {

// The constructing thread is taken as the window thread. thread_ is declared last, so it starts
// only after every other field is set.
Watchdog::Watchdog(int limitSeconds)
    : limit_(limitSeconds), windowThread_(pthread_self()), last_(std::chrono::steady_clock::now()),
      thread_([this] { watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void Watchdog::turned(const QByteArray& what)
{
    std::lock_guard lock(mutex_);
    last_ = std::chrono::steady_clock::now();
    what_ = what;
}

void Watchdog::watch()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        stop_.wait_for(lock, std::chrono::seconds(1));
        if (stopping_ || std::chrono::steady_clock::now() - last_ < limit_)
            continue;
        std::fprintf(stderr, "WALK HUNG: the window thread has not turned for %lld s since: %s\n",
                     static_cast<long long>(limit_.count()), what_.constData());
        std::fflush(stderr);
        pthread_kill(windowThread_, SIGABRT);
        // The abort ends the process; should the thread never take the signal, end it here.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::seconds(30));
        _exit(4);
    }
}

}  // namespace quarvo::walk
