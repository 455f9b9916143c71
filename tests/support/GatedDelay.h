#pragma once
#include <QCoroTask>
#include <chrono>
#include <coroutine>
#include <mutex>
#include <vector>

#include "platform/Clock.h"

namespace Brightmere::Test {

// A delay whose waits stay suspended until the test opens it; from then on
// every wait passes at once. It shows that something is waiting (a lock
// taken elsewhere, say) and lets it go on at a point the test chooses,
// without any timing.
class GatedDelay final : public Quorvel::BrightmereApp::Platform::IDelay {
public:
    QCoro::Task<> Wait(std::chrono::milliseconds duration) override {
        {
            std::lock_guard lock(mutex_);
            waits_.push_back(duration);
        }
        co_await Suspend{this};
    }

    // Resumes the suspended waits on the calling thread, oldest first.
    void Open() {
        std::vector<std::coroutine_handle<>> waiting;
        {
            std::lock_guard lock(mutex_);
            open_ = true;
            waiting.swap(suspended_);
        }
        for (auto handle : waiting) handle.resume();
    }

    // Waits begun so far, suspended or passed.
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return waits_.size();
    }
    std::size_t Suspended() const {
        std::lock_guard lock(mutex_);
        return suspended_.size();
    }

private:
    struct Suspend {
        GatedDelay* gate;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle) {
            std::lock_guard lock(gate->mutex_);
            if (gate->open_) return false; // go on at once
            gate->suspended_.push_back(handle);
            return true;
        }
        void await_resume() const noexcept {}
    };

    mutable std::mutex mutex_;
    bool open_ = false;
    std::vector<std::chrono::milliseconds> waits_;
    std::vector<std::coroutine_handle<>> suspended_;
};

} // namespace Brightmere::Test
