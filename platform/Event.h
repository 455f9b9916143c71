#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorvel::BrightmereApp::Platform {

// An event whose handlers run synchronously on the raising thread; a handler's
// failure reaches the raiser. Subscribing returns a token: dropping it (or the
// subscriber that owns it) unsubscribes, so a handler is never called after its
// owner went away. Subscribe and unsubscribe swap the handler list atomically,
// so a raise in progress keeps the list it started with.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept {
            Reset();
            alive_ = std::move(other.alive_);
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset() {
            if (alive_) *alive_ = false;
            alive_.reset();
        }
        bool Active() const { return alive_ && *alive_; }

    private:
        friend class Event;
        explicit Subscription(std::shared_ptr<std::atomic<bool>> alive) : alive_(std::move(alive)) {}
        std::shared_ptr<std::atomic<bool>> alive_;
    };

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto alive = std::make_shared<std::atomic<bool>>(true);
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        if (handlers_)
            for (const auto& e : *handlers_)
                if (*e.alive) next->push_back(e);
        next->push_back({std::move(handler), alive});
        handlers_ = std::move(next);
        return Subscription(alive);
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(mutex_);
            list = handlers_;
        }
        if (!list) return;
        for (const auto& e : *list)
            if (*e.alive) e.handler(args...);
    }

    std::size_t SubscriberCount() const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        if (handlers_)
            for (const auto& e : *handlers_) n += *e.alive ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Handler handler;
        std::shared_ptr<std::atomic<bool>> alive;
    };
    using List = std::vector<Entry>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_;
};

} // namespace Quorvel::BrightmereApp::Platform
