#include "deadlinetimer.h"

namespace erpserver {

DeadlineTimer::DeadlineTimer(ClockFunction now, std::function<void()> expire)
    : m_now(std::move(now)), m_expire(std::move(expire)), m_thread([this] { run(); })
{
}

DeadlineTimer::~DeadlineTimer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DeadlineTimer::arm(Clock::time_point due)
{
    {
        const std::lock_guard lock(m_mutex);
        m_due = due;
    }
    m_wake.notify_one();
}

void DeadlineTimer::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_due) {
            m_wake.wait(lock);
            continue;
        }
        const Clock::time_point now = m_now();
        if (now < *m_due) {
            // Waits as long as the given clock says is left; a clock that
            // stands still is asked again after that time.
            m_wake.wait_for(lock, *m_due - now);
            continue;
        }
        m_due.reset();
        lock.unlock();
        m_expire();
        lock.lock();
    }
}

}  // namespace erpserver
