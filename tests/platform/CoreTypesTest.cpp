/*
 * Exercises the small building blocks the rest of the platform code stands on: the ordered map,
 * enumeration names, exceptions, settings values, the clock with its delays, and events. Tests
 * build their own objects and check them through public calls. The clock tests differ in that they
 * go through the static Clock and Delay, so the one that swaps in fakes must put the real ones
 * back before another test runs. The event tests cover lifetime as well as delivery: a handler
 * stays subscribed only while its subscription object lives.
 */
#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <thread>

#include "platform/Clock.h"
#include "platform/EnumName.h"
#include "platform/Event.h"
#include "platform/Exception.h"
#include "platform/Http/HttpStatusCode.h"
#include "platform/OrderedMap.h"
#include "platform/Power/PowerEnums.h"
#include "platform/SettingsValue.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace std::chrono_literals;

TEST(OrderedMapTest, KeepsInsertionOrderAcrossSetAndRemove) {
    OrderedMap<QString, int> m;
    m.insert("b", 1);
    m.insert("a", 2);
    m.set("c", 3);
    m.set("b", 10); // replaced in place, not moved to the end
    EXPECT_FALSE(m.insert("a", 99));
    // Removal gives up the place along with the value: b, a, c becomes b, c, and setting "a" again
    // appends it, giving b, c, a.
    m.remove("a");
    m.set("a", 4);
    std::vector<QString> keys = m.keys();
    EXPECT_EQ(keys, (std::vector<QString>{"b", "c", "a"}));
    EXPECT_EQ(m.at("b"), 10);
    EXPECT_FALSE(m.value("zz").has_value());
    EXPECT_THROW(m.at("zz"), std::out_of_range);
}

// Names come from the enumeration itself; a value that names no member is
// written as its number (reports keep it), and the type's text falls back to
// "Unknown" as stored-value messages have always said.
TEST(EnumNameTest, MemberNamesAndTheirFallbacks) {
    using Http::HttpStatusCode;
    struct Case {
        QString actual;
        QString expected;
    };
    const Case cases[] = {
        {EnumName(HttpStatusCode::NotFound), "NotFound"},
        {EnumName(HttpStatusCode::None), "None"},
        {EnumName(static_cast<HttpStatusCode>(418)), "418"},
        {EnumName(static_cast<HttpStatusCode>(-7)), "-7"},
        {EnumName(Power::BatteryStatus::Charging), "Charging"},
        {EnumName(static_cast<Power::AppMemoryUsageLevel>(9)), "9"},
        {Http::StatusName(511), "NetworkAuthenticationRequired"},
        {ToString(SettingsValueType::DateTimeOffset), "DateTimeOffset"},
        {ToString(static_cast<SettingsValueType>(40)), "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
    // EnumKey is the strict lookup: it gives an empty optional for a value with no member, where
    // EnumName falls back to the number.
    EXPECT_FALSE(EnumKey(static_cast<HttpStatusCode>(299)).has_value());
}

TEST(ExceptionTest, CarriesMessageInnerCodeAndOrderedData) {
    std::exception_ptr inner;
    try {
        throw FormatException("bad digits");
    } catch (...) {
        // Must be taken inside the handler; std::current_exception() returns null once the catch
        // block has ended.
        inner = std::current_exception();
    }
    InvalidOperationException e("outer", inner, 42);
    e.GetData().set("z", "1");
    // A null value still counts as an entry: its key is listed, after "z" because it was set
    // later, and at() finds it.
    e.GetData().set("a", QVariant());
    EXPECT_EQ(e.Message(), "outer");
    EXPECT_STREQ(e.what(), "outer");
    EXPECT_EQ(e.HResult(), 42);
    EXPECT_EQ(e.TypeName(), "InvalidOperationException");
    EXPECT_EQ(e.GetData().keys(), (std::vector<QString>{"z", "a"}));
    EXPECT_TRUE(e.GetData().at("a").isNull());
    auto innerEx = ToException(e.InnerException());
    ASSERT_TRUE(innerEx);
    EXPECT_EQ(innerEx->TypeName(), "FormatException");
    EXPECT_EQ(innerEx->Message(), "bad digits");
}

TEST(ExceptionTest, ArgumentFailuresNameTheParameter) {
    ArgumentNullException e("pictureType");
    EXPECT_EQ(e.ParamName(), "pictureType");
    EXPECT_TRUE(e.Message().contains("pictureType"));
    // Derived kinds are caught as the base argument failure.
    bool caught = false;
    try {
        // Thrown as the derived type and caught by reference to the base, so the parameter name
        // has to be reachable through ArgumentException.
        throw ArgumentOutOfRangeException("target");
    } catch (const ArgumentException& a) {
        caught = a.ParamName() == "target";
    }
    EXPECT_TRUE(caught);
}

TEST(ExceptionTest, ForeignFailuresKeepTheirMessage) {
    std::exception_ptr p;
    try {
        throw std::runtime_error("disk on fire");
    } catch (...) {
        p = std::current_exception();
    }
    auto e = ToException(p);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), "disk on fire");
    // A null pointer means there was no failure, and converts to null instead of throwing.
    EXPECT_EQ(ToException(nullptr), nullptr);
}

TEST(SettingsValueTest, EachTypeRoundTripsAndRefusesOtherTypes) {
    CompositeValue composite;
    composite.set("PictureType", std::int32_t(1));
    composite.set("Title", QString("Sea"));
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone(3600));
    // Holds one value for each reader tried below. The int64 is cast before the shift because 1 <<
    // 40 does not fit in 32 bits. The checks after the loop index into this list, so its order
    // matters.
    const std::vector<SettingsValue> values{
        SettingsValue(true),      SettingsValue(std::int32_t(-5)), SettingsValue(std::int64_t(1) << 40),
        SettingsValue(2.5),       SettingsValue(QString("text")),  SettingsValue(QStringList{"a", "b"}),
        SettingsValue(when),      SettingsValue(TimeSpan(123)),    SettingsValue(QSizeF(1920, 1080)),
        SettingsValue(composite),
    };
    for (const auto& v : values) {
        int readable = 0;
        // Only InvalidCastException counts as a refusal; another exception type escapes and fails
        // the test.
        auto tryRead = [&](auto reader) {
            try {
                reader();
                ++readable;
            } catch (const InvalidCastException&) {}
        };
        tryRead([&] { v.toBool(); });
        tryRead([&] { v.toInt32(); });
        tryRead([&] { v.toInt64(); });
        tryRead([&] { v.toDouble(); });
        tryRead([&] { v.toString(); });
        tryRead([&] { v.toStringList(); });
        tryRead([&] { v.toDateTime(); });
        tryRead([&] { v.toTimeSpan(); });
        tryRead([&] { v.toSize(); });
        tryRead([&] { v.toComposite(); });
        EXPECT_EQ(readable, 1) << "value of type " << ToString(v.type()).toStdString();
    }
    EXPECT_EQ(values[1].toInt32(), -5);
    EXPECT_EQ(values[6].toDateTime().offsetFromUtc(), 3600);
    EXPECT_EQ(values[9].toComposite().at("Title").toString(), "Sea");
    EXPECT_TRUE(SettingsValue().isNone());
    EXPECT_THROW(SettingsValue().toString(), InvalidCastException);
}

TEST(SettingsValueTest, EqualityComparesTypeOffsetAndComposites) {
    EXPECT_NE(SettingsValue(std::int32_t(1)), SettingsValue(std::int64_t(1)));
    const QDateTime t(QDate(2024, 1, 1), QTime(12, 0), QTimeZone(0));
    // 12:00 at UTC becomes 14:00 at +02:00. QDateTime's own comparison calls these equal, so
    // SettingsValue has to compare the offset as well.
    EXPECT_NE(SettingsValue(t), SettingsValue(t.toOffsetFromUtc(7200))); // same instant, other offset
    CompositeValue a, b;
    a.set("x", 1.0);
    b.set("x", 1.0);
    EXPECT_EQ(SettingsValue(a), SettingsValue(b));
    b.set("y", false);
    EXPECT_NE(SettingsValue(a), SettingsValue(b));
}

TEST(ClockTest, ManualClockAndFakeDelayReplaceTheRealOnes) {
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    // The fake delay is given the manual clock so that a wait moves that clock forward instead of
    // taking real time.
    auto delay = std::make_shared<FakeDelay>(clock);
    Clock::Set(clock);
    Delay::Set(delay);
    WaitFor([]() -> QCoro::Task<> {
        co_await Delay::Wait(2s);
        co_await Delay::Wait(90min);
    }());
    // Midnight plus 2 s plus 90 min is 01:30:02.
    EXPECT_EQ(Clock::Now(), QDateTime(QDate(2030, 1, 1), QTime(1, 30, 2), Qt::UTC));
    EXPECT_EQ(delay->Waits(), (std::vector<std::chrono::milliseconds>{2s, 90min}));
    // Null brings back the real implementations; without this, later tests in the process would
    // keep running on the fakes.
    Clock::Set(nullptr);
    Delay::Set(nullptr);
    EXPECT_LE(std::abs(Clock::Now().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(ClockTest, TimerDelayReallyWaits) {
    QElapsedTimer t;
    t.start();
    WaitFor(Delay::Wait(30ms));
    // Slightly under the 30 ms asked for, since a timer may fire a little early.
    EXPECT_GE(t.elapsed(), 25);
}

TEST(EventTest, HandlersRunInOrderAndFailuresReachTheRaiser) {
    Event<int> event;
    std::vector<int> seen;
    auto s1 = event.Subscribe([&](int v) { seen.push_back(v); });
    auto s2 = event.Subscribe([&](int v) { seen.push_back(v * 10); });
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
    auto s3 = event.Subscribe([](int) { throw InvalidOperationException("handler failed"); });
    // The handler's exception passes through Raise to its caller, rather than being swallowed.
    EXPECT_THROW(event.Raise(1), InvalidOperationException);
}

TEST(EventTest, DroppedSubscriptionIsNeverCalledAgain) {
    Event<> event;
    int calls = 0;
    {
        auto s = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
    // A handler that unsubscribes another during a raise: the other is not called.
    Event<>::Subscription second;
    // Subscribed first, so it runs first and drops the second handler before its turn in the same
    // raise. The count therefore stays at 1.
    auto first = event.Subscribe([&] { second.Reset(); });
    second = event.Subscribe([&] { ++calls; });
    event.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, DroppingWaitsForTheHandlerRunningOnAnotherThread) {
    Event<> event;
    std::atomic<bool> entered{false}, release{false}, finished{false}, finishedWhenDropped{false};
    auto subscription = event.Subscribe([&] {
        entered = true;
        while (!release) std::this_thread::yield();
        finished = true;
    });
    std::thread raiser([&] { event.Raise(); });
    while (!entered) std::this_thread::yield();
    // Dropping needs its own thread: Reset blocks until the handler returns, and the handler spins
    // until release is set below. Calling Reset here directly would deadlock.
    std::thread dropper([&] {
        subscription.Reset();
        finishedWhenDropped = finished.load();
    });
    release = true;
    dropper.join();
    raiser.join();
    EXPECT_TRUE(finishedWhenDropped); // Reset returned only after the call ended
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, AHandlerDroppingItsOwnSubscriptionDoesNotWaitForItself) {
    Event<> event;
    int calls = 0;
    Event<>::Subscription self;
    // The handler runs inside Raise on this same thread, so a Reset that waited for the running
    // call would never return. The second raise then finds nobody to call.
    self = event.Subscribe([&] {
        ++calls;
        self.Reset();
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(self.Active());
}

TEST(EventTest, ConcurrentSubscribeAndRaiseIsSafe) {
    Event<int> event;
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto s = event.Subscribe([&](int v) { total += v; });
                event.Raise(1);
            }
        });
    for (auto& t : threads) t.join();
    // Each of the 4 x 200 raises reaches at least the raiser's own handler, which makes 800.
    // Handlers that other threads have subscribed at that moment may add more, so the total has
    // only a lower bound.
    EXPECT_GE(total.load(), 800);
}
