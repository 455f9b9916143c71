/*
 * Guards one slot and a queue of suspended coroutines with a mutex that is held only briefly.
 */
#include "app/helpers/AsyncLock.h"

#include <QMetaObject>

namespace Quorvel::BrightmereApp::Helpers {

AsyncLock::AsyncLock() = default;
AsyncLock::~AsyncLock() = default;

bool AsyncLock::TryTake() {
    std::lock_guard lock(mutex_);
    if (held_) return false;
    held_ = true;
    return true;
}

bool AsyncLock::Enqueue(std::coroutine_handle<> handle) {
    std::lock_guard lock(mutex_);
    // Checks again because the holder may have released between TryTake and this call; the
    // coroutine would otherwise queue with nobody left to wake it.
    if (!held_) {
        held_ = true;
        return false;
    }
    waiting_.push_back(handle);
    return true;
}

void AsyncLock::Release() {
    std::coroutine_handle<> next;
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            held_ = false;
            return;
        }
        // The slot passes straight to the next waiter: nobody can jump the queue.
        next = waiting_.front();
        waiting_.pop_front();
    }
    // Posted after the mutex is dropped; held_ stays true throughout the handover.
    QMetaObject::invokeMethod(&home_, [next] { next.resume(); }, Qt::QueuedConnection);
}

bool AsyncLock::IsHeld() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::size_t AsyncLock::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace Quorvel::BrightmereApp::Helpers
