#pragma once
#include <QSizeF>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEventArgs.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Data {

struct DisplaySizeChangedEventArgs {
    QSizeF Size;
};

// An event of the settings hub. Handlers run synchronously on the raising
// thread, in subscription order; a handler's failure reaches the raiser and
// stops the remaining handlers. Dropping (or resetting) a subscription waits
// for a call of its handler still running on another thread, so once it has
// returned the handler is never called again and its owner may go away.
// A handler must therefore not wait for the thread that drops it.
template <typename... Args>
class SettingsEvent {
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
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept {
            Reset();
            state_ = std::move(other.state_);
            inner_ = std::move(other.inner_);
            return *this;
        }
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
            inner_.Reset();
            state_.reset();
        }
        bool Active() const { return state_ && inner_.Active(); }

    private:
        friend class SettingsEvent;
        std::shared_ptr<State> state_;
        typename Platform::Event<Args...>::Subscription inner_;
    };

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        Subscription s;
        s.state_ = std::make_shared<State>();
        s.inner_ = event_.Subscribe([state = s.state_, handler = std::move(handler)](Args... args) {
            {
                std::lock_guard lock(state->mutex);
                if (!state->alive) return;
                state->running.push_back(std::this_thread::get_id());
            }
            struct Done {
                State& state;
                ~Done() {
                    std::lock_guard lock(state.mutex);
                    state.running.erase(std::find(state.running.begin(), state.running.end(), std::this_thread::get_id()));
                    state.idle.notify_all();
                }
            } done{*state};
            handler(args...);
        });
        return s;
    }

    void Raise(Args... args) const { event_.Raise(args...); }
    bool HasSubscribers() const { return event_.SubscriberCount() > 0; }

private:
    Platform::Event<Args...> event_;
};

// The process-wide hub through which the layers tell each other that
// something shown or prepared from the settings must be redone. The events
// do not cross processes.
class SettingsEvents {
public:
    static SettingsEvent<const Pictures::PictureChangingEventArgs&>& PictureChanging();
    static SettingsEvent<const Pictures::PicturePreviewChangingEventArgs&>& PicturePreviewChanging();
    static SettingsEvent<const DisplaySizeChangedEventArgs&>& DisplaySizeChanged();
    static SettingsEvent<>& AppTilesNeedToBeUpdated();

    // Each does nothing without subscribers; otherwise it builds the argument
    // and calls every handler.
    static void ThrowPictureChangedEvent(Enums::PersonalizationTarget target, std::shared_ptr<Pictures::IPicture> picture);
    static void ThrowPicturePreviewChangedEvent(bool forceRefresh);
    static void ThrowDisplaySizeChangedEvent(const QSizeF& size);
    static void ThrowAppTilesNeedToBeUpdatedEvent();
};

} // namespace Quorvel::BrightmereApp::Data
