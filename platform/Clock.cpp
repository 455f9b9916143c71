/*
 * Holds the process-wide clock and delay behind one mutex and creates the real ones on first use.
 * Callers get a shared_ptr, so replacing either leaves a call in progress with a live object.
 */
#include "platform/Clock.h"

#include <QCoroTimer>

namespace Quorvel::BrightmereApp::Platform {

namespace {
std::mutex g_mutex;
std::shared_ptr<IClock> g_clock;
std::shared_ptr<IDelay> g_delay;
} // namespace

QCoro::Task<> TimerDelay::Wait(std::chrono::milliseconds duration) {
    // A zero or negative duration completes at once, without a timer.
    if (duration.count() > 0) co_await QCoro::sleepFor(duration);
}

QCoro::Task<> FakeDelay::Wait(std::chrono::milliseconds duration) {
    {
        std::lock_guard lock(mutex_);
        waits_.push_back(duration);
    }
    // Runs after mutex_ is released, so the clock's own lock is never taken inside it.
    if (clock_) clock_->Advance(duration);
    co_return;
}

// Current() has released g_mutex before the clock's Now() runs.
QDateTime Clock::Now() { return Current()->Now(); }

std::shared_ptr<IClock> Clock::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_clock) g_clock = std::make_shared<SystemClock>();
    return g_clock;
}

void Clock::Set(std::shared_ptr<IClock> clock) {
    std::lock_guard lock(g_mutex);
    g_clock = std::move(clock);
}

QCoro::Task<> Delay::Wait(std::chrono::milliseconds duration) {
    auto delay = Current(); // kept alive across the wait
    co_await delay->Wait(duration);
}

std::shared_ptr<IDelay> Delay::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_delay) g_delay = std::make_shared<TimerDelay>();
    return g_delay;
}

void Delay::Set(std::shared_ptr<IDelay> delay) {
    std::lock_guard lock(g_mutex);
    g_delay = std::move(delay);
}

} // namespace Quorvel::BrightmereApp::Platform
