#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <iostream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "core/Threading/SafeSemaphore.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/WaitFor.h"
#include "tests/core/StorageTestSupport.h"
#include "tests/support/LockChild.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::ReportCapture;
using Core::Threading::SafeSemaphore;

namespace {

bool Take(SafeSemaphore& s, int timeoutMs = 0) { return Platform::WaitFor(s.WaitOneAsync(timeoutMs)); }

// Another process of the program running the disabled helper case below,
// which takes or waits for a lock and says so on its standard output.
// mode "hold": take the lock at once, say "HELD" or "BUSY", keep it until told
// "release" on standard input (or until killed).
// mode "wait": wait up to timeoutMs, say "TAKEN" or "TIMEOUT", exit.
class LockChild : public Brightmere::Test::LockChild {
public:
    LockChild(const QString& name, const QString& mode, int timeoutMs = 0)
        : Brightmere::Test::LockChild(QStringLiteral("SafeSemaphoreChild.DISABLED_LockHelper"),
                                      {{QStringLiteral("BRIGHTMERE_TEST_LOCK_CHILD"), mode},
                                       {QStringLiteral("BRIGHTMERE_TEST_LOCK_NAME"), name},
                                       {QStringLiteral("BRIGHTMERE_TEST_LOCK_TIMEOUT"), QString::number(timeoutMs)}}) {}
};

class SafeSemaphoreTest : public Brightmere::Test::TempHomeTest {
protected:
    void TearDown() override {
        Platform::Delay::Set(nullptr);
        TempHomeTest::TearDown();
    }
};

} // namespace

// The other process's side; run only by LockChild.
TEST(SafeSemaphoreChild, DISABLED_LockHelper) {
    const QString mode = qEnvironmentVariable("BRIGHTMERE_TEST_LOCK_CHILD");
    if (mode.isEmpty()) GTEST_SKIP() << "only run as the helper of another test";
    SafeSemaphore semaphore(qEnvironmentVariable("BRIGHTMERE_TEST_LOCK_NAME"));
    if (mode == "hold") {
        const bool held = Take(semaphore);
        std::cout << "LOCK:" << (held ? "HELD" : "BUSY") << std::endl;
        std::string line;
        while (std::getline(std::cin, line) && line != "release") {}
        semaphore.Release();
        std::cout << "LOCK:RELEASED" << std::endl;
    } else {
        const bool taken = Take(semaphore, qEnvironmentVariableIntValue("BRIGHTMERE_TEST_LOCK_TIMEOUT"));
        std::cout << "LOCK:" << (taken ? "TAKEN" : "TIMEOUT") << std::endl;
    }
}

TEST_F(SafeSemaphoreTest, AHolderThatDiesGivesTheLockBack) {
    LockChild holder("img-local-provider", "hold");
    ASSERT_EQ(holder.Answer(), "HELD");
    SafeSemaphore mine("img-local-provider");
    EXPECT_FALSE(Take(mine, 100));
    EXPECT_EQ(mine.HeldCount(), 0);

    holder.Kill(); // no release: the kernel drops the dead process's hold
    EXPECT_TRUE(Take(mine, 30000));
    EXPECT_EQ(mine.HeldCount(), 1);
}

TEST_F(SafeSemaphoreTest, TwoProcessesTakeTurnsAndTimeOutsHold) {
    SafeSemaphore mine("winspotlight-settings");
    ASSERT_TRUE(Take(mine));

    // While this process holds, the other one times out.
    LockChild impatient("winspotlight-settings", "wait", 150);
    EXPECT_EQ(impatient.Answer(), "TIMEOUT");
    EXPECT_TRUE(impatient.Finished());

    // A waiter with time to spare gets the lock once it is given back.
    LockChild patient("winspotlight-settings", "wait", 30000);
    mine.Release();
    EXPECT_EQ(mine.HeldCount(), 0);
    EXPECT_EQ(patient.Answer(), "TAKEN");
    EXPECT_TRUE(patient.Finished());

    // And the other way round: the child holds, this process times out, then
    // gets it after the child lets go.
    LockChild holder("winspotlight-settings", "hold");
    ASSERT_EQ(holder.Answer(), "HELD");
    EXPECT_FALSE(Take(mine, 150));
    holder.Tell("release");
    EXPECT_EQ(holder.Answer(), "RELEASED");
    EXPECT_TRUE(Take(mine, 30000));
}

TEST_F(SafeSemaphoreTest, AWaitGivesUpAfterExactlyItsTimeOut) {
    auto delay = std::make_shared<Platform::FakeDelay>();
    Platform::Delay::Set(delay);
    SafeSemaphore holder("img-bing-provider"), waiter("img-bing-provider");
    ASSERT_TRUE(Take(holder));

    struct Case {
        int timeoutMs;
    };
    for (const Case c : {Case{0}, Case{1}, Case{60}, Case{60000}}) {
        const auto before = delay->Waits().size();
        EXPECT_FALSE(Take(waiter, c.timeoutMs)) << c.timeoutMs;
        const auto waits = delay->Waits();
        const auto total = std::accumulate(waits.begin() + before, waits.end(), std::chrono::milliseconds(0));
        EXPECT_EQ(total.count(), c.timeoutMs);
    }
    EXPECT_FALSE(Platform::WaitFor(waiter.WaitOneAsync(Platform::TimeSpan(std::chrono::seconds(2)))));
    EXPECT_EQ(waiter.HeldCount(), 0);
    waiter.Release(); // holds nothing: must not give back the holder's hold
    EXPECT_FALSE(Take(waiter));
    EXPECT_EQ(holder.HeldCount(), 1);
}

TEST_F(SafeSemaphoreTest, NamesAreRefusedOrKeptExactly) {
    for (const QString& name : {QString(), QString(""), QString("   ")}) {
        try {
            SafeSemaphore s(name);
            ADD_FAILURE() << "accepted \"" << name.toStdString() << "\"";
        } catch (const Platform::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), "name");
        }
    }
    SafeSemaphore plain("img-bing-provider"), blank(" img-bing-provider"), odd("../../x/..");
    EXPECT_EQ(plain.SystemName(), "QUORVEL-img-bing-provider");
    EXPECT_EQ(blank.SystemName(), "QUORVEL- img-bing-provider");
    // Different names are different locks; a name with separators stays inside
    // the runtime folder.
    EXPECT_TRUE(Take(plain));
    EXPECT_TRUE(Take(blank));
    EXPECT_TRUE(Take(odd));
    const QStringList files = Brightmere::Test::NamesIn(Home().RuntimeDir() + "/brightmere");
    EXPECT_TRUE(files.contains("QUORVEL-..%2F..%2Fx%2F...lock")) << files.join(" ").toStdString();
    EXPECT_TRUE(files.contains("QUORVEL-%20img-bing-provider.lock")) << files.join(" ").toStdString();
}

TEST_F(SafeSemaphoreTest, CountsAreCheckedAndTheFirstOpenerFixesThem) {
    struct Case {
        int initial, maximum;
    };
    for (const Case c : {Case{2, 1}, Case{-1, 1}, Case{0, 0}, Case{1, -3}})
        EXPECT_THROW(SafeSemaphore(c.initial, c.maximum, "x"), Platform::ArgumentOutOfRangeException)
            << c.initial << "/" << c.maximum;

    SafeSemaphore first(1, 1, "shared");
    SafeSemaphore later(3, 3, "shared"); // keeps the count of one
    EXPECT_TRUE(Take(first));
    EXPECT_FALSE(Take(later));
}

TEST_F(SafeSemaphoreTest, OneHoldAtATimeAcrossInstancesAndWithinOne) {
    SafeSemaphore a("img-winspotlight-provider"), b("img-winspotlight-provider");
    EXPECT_TRUE(Take(a));
    EXPECT_FALSE(Take(a)); // a second hold of the same instance waits too
    EXPECT_FALSE(Take(b));
    b.Release(); // never held: nothing happens
    EXPECT_FALSE(Take(b));
    a.Release();
    a.Release(); // the second release has nothing to give back
    EXPECT_EQ(a.HeldCount(), 0);
    EXPECT_TRUE(Take(b));
    EXPECT_FALSE(Take(a));
}

TEST_F(SafeSemaphoreTest, DisposeGivesBackEveryHoldOnce) {
    ReportCapture reports;
    SafeSemaphore owner(3, 3, "pool"), other(3, 3, "pool");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Take(owner));
    EXPECT_EQ(owner.HeldCount(), 3);
    EXPECT_FALSE(Take(other));

    owner.Dispose();
    EXPECT_EQ(owner.HeldCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Take(other));
    EXPECT_FALSE(Take(owner, 1000)); // false at once, nothing reported
    owner.Release();
    owner.Dispose();
    EXPECT_TRUE(reports.Codes().isEmpty()) << reports.Codes().join(",").toStdString();
}

TEST_F(SafeSemaphoreTest, HoldsAreCountedSafelyAcrossThreads) {
    ReportCapture reports;
    SafeSemaphore owner(4, 4, "threads"), other(4, 4, "threads");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Take(owner));
    // Many threads release at once: exactly the four holds go back, no more.
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i) threads.emplace_back([&] { owner.Release(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(owner.HeldCount(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Take(other));
    EXPECT_FALSE(Take(other));
    EXPECT_TRUE(reports.Codes().isEmpty()) << reports.Codes().join(",").toStdString();
}

TEST_F(SafeSemaphoreTest, BadTimeOutsAreReportedUnderTheirOverloadsCode) {
    ReportCapture reports;
    SafeSemaphore s("img-local-provider");
    EXPECT_FALSE(Take(s, -5));
    EXPECT_FALSE(Platform::WaitFor(s.WaitOneAsync(-2, true)));
    EXPECT_FALSE(Platform::WaitFor(s.WaitOneAsync(Platform::TimeSpan(std::chrono::milliseconds(-7)))));
    EXPECT_FALSE(Platform::WaitFor(s.WaitOneAsync(Platform::TimeSpan(std::chrono::hours(24 * 40)))));
    EXPECT_EQ(reports.Codes(), (QStringList{"MTU004", "MTU006", "MTU008", "MTU008"}));
    EXPECT_EQ(s.HeldCount(), 0);
    // -1 and the overload without a time-out wait without limit.
    EXPECT_TRUE(Take(s, SafeSemaphore::Infinite));
    s.Release();
    EXPECT_TRUE(Platform::WaitFor(s.WaitOneAsync()));
    EXPECT_TRUE(reports.Codes().size() == 4);
}

// Two operations of one instance, one after the other on any thread: each
// gives back only its own hold, never the other's.
TEST_F(SafeSemaphoreTest, EachOperationGivesBackOnlyItsOwnHold) {
    ReportCapture reports;
    SafeSemaphore shared(2, 2, "ops"), probe(2, 2, "ops");
    SafeSemaphore::Hold first = Platform::WaitFor(shared.AcquireAsync(0));
    SafeSemaphore::Hold second = Platform::WaitFor(shared.AcquireAsync(0));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    SafeSemaphore::Hold late = Platform::WaitFor(shared.AcquireAsync(0));
    EXPECT_FALSE(late); // both slots taken: this operation holds nothing
    late.Release();     // ... and so gives back nothing
    EXPECT_FALSE(Take(probe));

    std::thread([&] { first.Release(); }).join();
    first.Release(); // once only
    EXPECT_EQ(shared.HeldCount(), 1);
    EXPECT_TRUE(Take(probe));
    EXPECT_FALSE(Take(probe)); // the second operation still holds its slot

    {
        SafeSemaphore::Hold moved = std::move(second);
        second.Release(); // moved from: nothing
        EXPECT_EQ(shared.HeldCount(), 1);
    } // the new owner gives it back when it ends
    EXPECT_EQ(shared.HeldCount(), 0);
    EXPECT_TRUE(Take(probe));

    SafeSemaphore::Hold outlives = Platform::WaitFor(shared.AcquireAsync(0));
    EXPECT_FALSE(outlives); // probe holds both now
    probe.Release();
    outlives = Platform::WaitFor(shared.AcquireAsync(0));
    ASSERT_TRUE(outlives);
    shared.Dispose(); // gives it back; the hold's own release then does nothing
    outlives.Release();
    EXPECT_TRUE(Take(probe));
    EXPECT_TRUE(reports.Codes().isEmpty()) << reports.Codes().join(",").toStdString();
}
