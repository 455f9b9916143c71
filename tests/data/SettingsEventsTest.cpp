/*
 * Raises the process-wide events of SettingsEvents through its Throw functions and checks what the
 * subscribers receive. Handlers are lambdas that record into locals of the test, and the recording
 * is compared after the raise. The events outlive a test, so a subscription has to be gone before
 * the locals its handler writes to; for that reason the subscriptions are declared after those
 * locals and end first. The last test adds two threads and steers them with atomic flags, so the
 * order in which the flags are set is part of what it proves.
 */
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "data/Settings/SettingsEvents.h"
#include "platform/Exception.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data;
using Data::Enums::PersonalizationTarget;
using Pictures::PictureChangingEventArgs;
using Pictures::PicturePreviewChangingEventArgs;

TEST(SettingsEventsTest, RaisingWithoutSubscribersDoesNothing) {
    // Relies on no earlier test in this process having left a PictureChanging subscription behind.
    // The raises that follow pass by not throwing, the null picture included.
    EXPECT_FALSE(SettingsEvents::PictureChanging().HasSubscribers());
    SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, nullptr);
    SettingsEvents::ThrowPicturePreviewChangedEvent(true);
    SettingsEvents::ThrowDisplaySizeChangedEvent(QSizeF(1, 1));
    SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent();
}

TEST(SettingsEventsTest, EveryEventDeliversItsArgumentToEachSubscription) {
    std::vector<std::pair<PersonalizationTarget, bool>> pictures;
    // Keeps whether the picture was null instead of the pointer, so a raise for Lockscreen without
    // a picture is recorded as {Lockscreen, true}.
    auto handler = [&](const PictureChangingEventArgs& e) { pictures.push_back({e.Target, e.Picture == nullptr}); };
    auto first = SettingsEvents::PictureChanging().Subscribe(handler);
    auto second = SettingsEvents::PictureChanging().Subscribe(handler); // the same handler twice
    // One raise, two entries: equal handlers are not merged, each subscription gets its own call.
    SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Lockscreen, nullptr);
    EXPECT_EQ(pictures,
              (std::vector<std::pair<PersonalizationTarget, bool>>(2, {PersonalizationTarget::Lockscreen, true})));
    first.Reset(); // removing it once leaves one call
    // Two entries are there already and just the second subscription is left, so this raise makes
    // it 2 + 1 = 3.
    SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::None, nullptr);
    EXPECT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures.back().first, PersonalizationTarget::None);

    std::vector<bool> previews;
    auto p = SettingsEvents::PicturePreviewChanging().Subscribe(
        [&](const PicturePreviewChangingEventArgs& e) { previews.push_back(e.ForceRefresh); });
    SettingsEvents::ThrowPicturePreviewChangedEvent(true);
    SettingsEvents::ThrowPicturePreviewChangedEvent(false);
    EXPECT_EQ(previews, (std::vector<bool>{true, false}));

    QSizeF size;
    auto d =
        SettingsEvents::DisplaySizeChanged().Subscribe([&](const DisplaySizeChangedEventArgs& e) { size = e.Size; });
    // A default QSizeF is (-1, -1), so the comparison below can hold only if the handler ran.
    SettingsEvents::ThrowDisplaySizeChangedEvent(QSizeF(2560, 1440));
    EXPECT_EQ(size, QSizeF(2560, 1440));

    int tiles = 0;
    auto t = SettingsEvents::AppTilesNeedToBeUpdated().Subscribe([&] { ++tiles; });
    SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent();
    EXPECT_EQ(tiles, 1);
}

TEST(SettingsEventsTest, AFailingHandlerReachesTheRaiserAndStopsTheRest) {
    std::vector<int> calls;
    auto a = SettingsEvents::AppTilesNeedToBeUpdated().Subscribe([&] { calls.push_back(1); });
    auto b = SettingsEvents::AppTilesNeedToBeUpdated().Subscribe([&] {
        calls.push_back(2);
        throw Platform::IOException("tiles failed");
    });
    auto c = SettingsEvents::AppTilesNeedToBeUpdated().Subscribe([&] { calls.push_back(3); });
    // Handlers run in the order they subscribed, on the raiser's stack: 1 is recorded, then 2,
    // whose exception leaves through the Throw function before 3 gets its turn.
    EXPECT_THROW(SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent(), Platform::IOException);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(SettingsEventsTest, AHandlerMayDropItsOwnSubscription) {
    int calls = 0;
    // Declared empty beforehand so that the lambda can capture it by reference; the handle is
    // assigned once Subscribe returns, which is before the first raise.
    SettingsEvent<>::Subscription self;
    self = SettingsEvents::AppTilesNeedToBeUpdated().Subscribe([&] {
        ++calls;
        self.Reset(); // must not wait for itself
    });
    SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent();
    SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(SettingsEvents::AppTilesNeedToBeUpdated().HasSubscribers());
}

TEST(SettingsEventsTest, ASubscriberThatWentAwayIsNeverCalledAgain) {
    // A page drops its subscription on the UI thread while a worker raises.
    std::atomic<bool> entered{false}, release{false}, stop{false}, resetReturned{false};
    std::atomic<int> callsAfterReset{0}, raisesAfterReset{0};
    auto owner = std::make_unique<int>(0);
    // The handler gets the raw pointer by value. Reading owner itself from the raiser thread would
    // race with the dropper resetting it.
    int* state = owner.get();
    auto subscription = std::make_unique<SettingsEvent<const PicturePreviewChangingEventArgs&>::Subscription>(
        SettingsEvents::PicturePreviewChanging().Subscribe([&, state](const PicturePreviewChangingEventArgs&) {
            if (resetReturned) ++callsAfterReset;
            ++*state; // would touch a destroyed owner if called too late
            // Tells the main thread that a call is in progress; the loop after it keeps that call
            // open until release is set.
            entered = true;
            while (!release) std::this_thread::yield();
        }));
    std::thread raiser([&] {
        while (!stop) {
            // Taken before the raise, so a raise counts only if it began after Reset had returned.
            // Read afterwards, the flag would also count raises that overlapped the Reset.
            const bool after = resetReturned;
            SettingsEvents::ThrowPicturePreviewChangedEvent(false);
            if (after) ++raisesAfterReset;
        }
    });
    while (!entered) std::this_thread::yield();
    auto& event = SettingsEvents::PicturePreviewChanging();
    // Taken while the handler is held and before the dropper starts, so a change in the count can
    // come only from its Reset.
    const std::size_t subscribers = event.SubscriberCount();
    std::thread dropper([&] {
        // The order matters: Reset returns once no call is running, then the flag goes up, and the
        // int is freed last. Freed earlier, a call still to come would write through a dangling
        // state.
        subscription->Reset();
        resetReturned = true;
        owner.reset();
    });
    // The dropper has marked the subscription gone, and only then waits.
    while (event.SubscriberCount() == subscribers) std::this_thread::yield();
    EXPECT_FALSE(resetReturned); // it waits for the call in progress
    // Has to come before the join: the dropper waits for the handler and the handler waits for
    // this flag.
    release = true;
    dropper.join();
    while (raisesAfterReset < 1000) std::this_thread::yield(); // the raiser keeps raising meanwhile
    stop = true;
    raiser.join();
    EXPECT_EQ(callsAfterReset, 0);
}
