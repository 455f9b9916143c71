#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorvel::BrightmereApp::Platform {

// The source of "now". Production uses the system clock; tests install a
// ManualClock so that schedules and expiry are checked without waiting.
class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime Now() const = 0; // local time with its offset
};

class SystemClock final : public IClock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

class ManualClock final : public IClock {
public:
    explicit ManualClock(QDateTime start) : now_(std::move(start)) {}
    QDateTime Now() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void Set(QDateTime now) {
        std::lock_guard lock(mutex_);
        now_ = std::move(now);
    }
    void Advance(std::chrono::milliseconds by) {
        std::lock_guard lock(mutex_);
        now_ = now_.addMSecs(by.count());
    }

private:
    mutable std::mutex mutex_;
    QDateTime now_;
};

// Waiting a while. Production waits on a timer of the calling thread's event
// loop; tests install a FakeDelay that records the wait and returns at once.
class IDelay {
public:
    virtual ~IDelay() = default;
    virtual QCoro::Task<> Wait(std::chrono::milliseconds duration) = 0;
};

class TimerDelay final : public IDelay {
public:
    QCoro::Task<> Wait(std::chrono::milliseconds duration) override;
};

class FakeDelay final : public IDelay {
public:
    // With a clock, each wait moves it on by the waited time.
    explicit FakeDelay(std::shared_ptr<ManualClock> clock = nullptr) : clock_(std::move(clock)) {}
    QCoro::Task<> Wait(std::chrono::milliseconds duration) override;
    std::vector<std::chrono::milliseconds> Waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    std::shared_ptr<ManualClock> clock_;
    mutable std::mutex mutex_;
    std::vector<std::chrono::milliseconds> waits_;
};

// The process-wide clock and delay; both can be replaced (tests).
class Clock {
public:
    static QDateTime Now();
    static QDateTime UtcNow() { return Now().toUTC(); }
    static std::shared_ptr<IClock> Current();
    static void Set(std::shared_ptr<IClock> clock); // null restores the system clock
};

class Delay {
public:
    static QCoro::Task<> Wait(std::chrono::milliseconds duration);
    static std::shared_ptr<IDelay> Current();
    static void Set(std::shared_ptr<IDelay> delay); // null restores the timer
};

} // namespace Quorvel::BrightmereApp::Platform
