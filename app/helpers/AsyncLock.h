#pragma once
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <deque>
#include <mutex>

namespace Quorvel::BrightmereApp::Helpers {

// A lock with one slot for coroutines: LockAsync() suspends, without blocking
// the thread, until the slot is free, first come first served. The holder
// gives the slot back by dropping its Hold; the next waiter then resumes on
// the thread the lock belongs to (the one that created it), from its event
// loop, never inside the releaser's call.
//     auto hold = co_await lock.LockAsync();
class AsyncLock {
public:
    class Hold {
    public:
        Hold() = default;
        explicit Hold(AsyncLock* lock) : lock_(lock) {}
        Hold(Hold&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
        Hold& operator=(Hold&& other) noexcept {
            if (this != &other) {
                Release();
                lock_ = std::exchange(other.lock_, nullptr);
            }
            return *this;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }
        explicit operator bool() const { return lock_ != nullptr; }
        void Release() {
            if (auto* lock = std::exchange(lock_, nullptr)) lock->Release();
        }

    private:
        AsyncLock* lock_ = nullptr;
    };

    class Awaiter {
    public:
        explicit Awaiter(AsyncLock* lock) : lock_(lock) {}
        bool await_ready() { return lock_->TryTake(); }
        bool await_suspend(std::coroutine_handle<> handle) { return lock_->Enqueue(handle); }
        Hold await_resume() { return Hold(lock_); }

    private:
        AsyncLock* lock_;
    };

    AsyncLock();
    ~AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    Awaiter LockAsync() { return Awaiter(this); }
    bool IsHeld() const;
    std::size_t Waiting() const;

private:
    bool TryTake();
    // False when the slot came free meanwhile and the caller goes on at once.
    bool Enqueue(std::coroutine_handle<> handle);
    void Release();

    mutable std::mutex mutex_;
    bool held_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
    QObject home_; // its thread is where waiters resume
};

} // namespace Quorvel::BrightmereApp::Helpers
