#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Quorvel::BrightmereApp::Platform {

// An event whose handlers run synchronously on the raising thread, in
// subscription order; a handler's failure reaches the raiser and stops the
// remaining handlers. Subscribing returns a token: dropping it (or the
// subscriber that owns it) unsubscribes. Dropping waits for a call of its
// handler still running on another thread, so once it has returned the
// handler is never called again and its owner may go away; a handler must
// therefore not wait for the thread that drops it. Subscribe and unsubscribe
// swap the handler list atomically, so a raise in progress keeps the list it
// started with.
template <typename... Args>
class Event {
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        bool alive = true;
        std::vector<std::thread::id> running;
    };

public:
    using Handler = std::function<void(Args...)>;

    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept : state_(std::move(other.state_)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                state_ = std::move(other.state_);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset() {
            if (!state_) return;
            {
                std::unique_lock lock(state_->mutex);
                state_->alive = false;
                const auto self = std::this_thread::get_id();
                // A handler that drops its own subscription is not waited for.
                state_->idle.wait(lock, [&] {
                    return std::all_of(state_->running.begin(), state_->running.end(),
                                       [&](std::thread::id id) { return id == self; });
                });
            }
            state_.reset();
        }
        bool Active() const {
            if (!state_) return false;
            std::lock_guard lock(state_->mutex);
            return state_->alive;
        }

    private:
        friend class Event;
        explicit Subscription(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto state = std::make_shared<State>();
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        if (handlers_)
            for (const auto& e : *handlers_)
                if (IsAlive(*e.state)) next->push_back(e);
        next->push_back({std::move(handler), state});
        handlers_ = std::move(next);
        return Subscription(state);
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(mutex_);
            list = handlers_;
        }
        if (!list) return;
        for (const auto& e : *list) Call(e, args...);
    }

    std::size_t SubscriberCount() const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        if (handlers_)
            for (const auto& e : *handlers_) n += IsAlive(*e.state) ? 1 : 0;
        return n;
    }
    bool HasSubscribers() const { return SubscriberCount() > 0; }

private:
    struct Entry {
        Handler handler;
        std::shared_ptr<State> state;
    };
    using List = std::vector<Entry>;

    static bool IsAlive(State& state) {
        std::lock_guard lock(state.mutex);
        return state.alive;
    }

    static void Call(const Entry& e, Args... args) {
        State& state = *e.state;
        {
            std::lock_guard lock(state.mutex);
            if (!state.alive) return;
            state.running.push_back(std::this_thread::get_id());
        }
        struct Done {
            State& state;
            ~Done() {
                std::lock_guard lock(state.mutex);
                state.running.erase(std::find(state.running.begin(), state.running.end(), std::this_thread::get_id()));
                state.idle.notify_all();
            }
        } done{state};
        e.handler(args...);
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_;
};

} // namespace Quorvel::BrightmereApp::Platform
