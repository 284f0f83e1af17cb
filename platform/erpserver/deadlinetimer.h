// A timer with a thread of its own: once the time it was armed for has come,
// it runs its expiry function on that thread. The clock is given, so that
// tests can move time on without waiting for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace erpserver {

class DeadlineTimer {
public:
    using Clock = std::chrono::steady_clock;
    // Called from both threads: it must be safe to call at the same time.
    using ClockFunction = std::function<Clock::time_point()>;

    // `expire` runs on the timer's thread, without any lock of the timer
    // held.
    DeadlineTimer(ClockFunction now, std::function<void()> expire);
    // Waits for an expiry that is running to return, then stops the thread.
    ~DeadlineTimer();
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    // The expiry is due at `due` (replacing any earlier time); once it has
    // run, the timer is idle until it is armed again.
    void arm(Clock::time_point due);

private:
    void run();

    ClockFunction m_now;
    std::function<void()> m_expire;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Clock::time_point> m_due;  // guarded by m_mutex
    bool m_stop = false;                     // guarded by m_mutex
    std::thread m_thread;                    // last: starts once the rest is there
};

}  // namespace erpserver
