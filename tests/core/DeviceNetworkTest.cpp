/*
 * Drives the network gate of Device, its limits, read-outs and change events against a mocked
 * NetworkManager on a private bus. A test puts the mock into a state and installs permission
 * delegates, and Device combines the two when it is asked. Answers packs the gate's results into
 * one string so that a whole state compares at once, while Announcements records events for tests
 * that have to wait for them. The delegates are static members of Device, so what one step
 * installs stays in force until it is replaced. The bus has to exist before the mock that is built
 * on it.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/Device/Device.h"
#include "platform/Exception.h"
#include "platform/Network/NetworkInformation.h"
#include "tests/core/KeptDeviceDelegates.h"
#include "tests/support/HiddenQtPlugins.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using DeviceNetworkTest = Brightmere::Test::DeviceDelegatesTest;
using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::PrivateBus;
using Enums::NetworkConstraint;
using Level = Platform::Network::NetworkConnectivityLevel;

namespace {

// The order is part of the expectations: position i in an answer string belongs to entry i here,
// so reordering or inserting an entry invalidates the strings in the tables below.
constexpr NetworkConstraint kConstraints[] = {
    NetworkConstraint::Internet, NetworkConstraint::InternetWithUserConstraint, NetworkConstraint::NetworkAvailability,
    NetworkConstraint::Default, NetworkConstraint::None};

// The gate's answers for the five constraints, in the order above, as "TFTFT".
std::string Answers() {
    std::string s;
    for (auto c : kConstraints) s += Device::IsNetworkAvailable(c) ? 'T' : 'F';
    return s;
}

// An empty optional differs from false: it leaves the delegate unset, and the tables expect the
// same answers for that as for an allowed use.
struct Permissions {
    const char* name;
    std::optional<bool> metered; // none: delegate not installed
    std::optional<bool> cellular;
};

constexpr Permissions kPermissions[] = {
    {"unset", std::nullopt, std::nullopt}, {"both allowed", true, true},  {"metered denied", false, true},
    {"cellular denied", true, false},      {"both denied", false, false},
};

// Replaces both delegates, so nothing from an earlier set survives. The lambdas copy the bool,
// which lets callers pass a temporary that is gone when Device calls the delegate later.
void Install(const Permissions& p) {
    Device::IsAllowToUseMeteredConnectionAction =
        p.metered ? GetBooleanDelegate([v = *p.metered] { return v; }) : GetBooleanDelegate();
    Device::IsAllowToUseCellularConnectionAction =
        p.cellular ? GetBooleanDelegate([v = *p.cellular] { return v; }) : GetBooleanDelegate();
}

using Brightmere::Test::WaitUntil;

// What NetworkStateChanged announced, in order.
class Announcements {
public:
    // The handler captures this and may run on another thread. token_ is declared last, so mutex_
    // and seen_ are constructed before the subscription starts and destroyed after it is gone;
    // keep that order.
    Announcements()
        : token_(Device::NetworkStateChanged().Subscribe([this](const NetworkStateChangedEventArgs& e) {
              std::lock_guard lock(mutex_);
              seen_.push_back(e);
          })) {}
    // Returns a copy taken under the lock, so the caller can inspect it while further events
    // arrive.
    std::vector<NetworkStateChangedEventArgs> Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::size_t Count() const { return Seen().size(); }
    // Works on one snapshot, so the emptiness test and back() see the same list. Before the first
    // announcement the result is false, whatever flags are asked for.
    bool Last(bool limited, bool limitedCellular) const {
        auto s = Seen();
        return !s.empty() && s.back() == NetworkStateChangedEventArgs(limited, limitedCellular);
    }

private:
    mutable std::mutex mutex_;
    std::vector<NetworkStateChangedEventArgs> seen_;
    Platform::Event<const NetworkStateChangedEventArgs&>::Subscription token_;
};

} // namespace

// Every state the service goes through, every permission, every constraint.
TEST_F(DeviceNetworkTest, GateAnswersEachConstraintInEveryNetworkState) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    using NM = NetworkManagerMock;

    // The lambdas act on the mock when the row is reached, not when the table is built. expected
    // needs one string per entry of kPermissions, in that order.
    struct Row {
        const char* state;
        std::function<void()> apply;
        // per permission set of kPermissions: Internet, InternetWithUserConstraint,
        // NetworkAvailability, Default, None
        const char* expected[5];
    };
    // Rows run in sequence on one mock, so "offline again" also proves that the gate closes after
    // having been open. Example: metered wired with metered use denied gives "TFTFT", closing
    // InternetWithUserConstraint and Default while the other three stay open. On unmetered
    // cellular, denying cellular use closes the same two, whereas denying metered use changes
    // nothing.
    const Row rows[] = {
        {"offline", [&] { nm.Offline(); }, {"FFFFF", "FFFFF", "FFFFF", "FFFFF", "FFFFF"}},
        {"wired", [&] { nm.Wired(); }, {"TTTTT", "TTTTT", "TTTTT", "TTTTT", "TTTTT"}},
        {"wired, metered", [&] { nm.Wired(NM::MeteredYes); }, {"TTTTT", "TTTTT", "TFTFT", "TTTTT", "TFTFT"}},
        {"wired, metered unknown",
         [&] { nm.Wired(NM::MeteredUnknown); },
         {"TTTTT", "TTTTT", "TTTTT", "TTTTT", "TTTTT"}},
        {"Wi-Fi", [&] { nm.WiFi("Home", 70); }, {"TTTTT", "TTTTT", "TTTTT", "TTTTT", "TTTTT"}},
        {"Wi-Fi, phone hotspot",
         [&] { nm.WiFi("Phone", 40, NM::MeteredGuessYes); },
         {"TTTTT", "TTTTT", "TFTFT", "TTTTT", "TFTFT"}},
        {"cellular", [&] { nm.Cellular(); }, {"TTTTT", "TTTTT", "TFTFT", "TFTFT", "TFTFT"}},
        {"cellular, unmetered", [&] { nm.Cellular(NM::MeteredNo); }, {"TTTTT", "TTTTT", "TTTTT", "TFTFT", "TFTFT"}},
        {"local network only",
         [&] {
             // The connection is set up first and the global state lowered afterwards, so a
             // connection exists without internet: "FTTTT" closes Internet alone.
             nm.Wired();
             nm.SetGlobal(NM::StateLocal, NM::ConnectivityNone);
         },
         {"FTTTT", "FTTTT", "FTTTT", "FTTTT", "FTTTT"}},
        {"captive portal, metered",
         [&] {
             // Limited reach and cost add up here. With metered use denied, "FFTFT" leaves
             // NetworkAvailability and None open: Internet fails for the portal, the other two for
             // the permission.
             nm.Wired(NM::MeteredYes);
             nm.SetGlobal(NM::StateSite, NM::ConnectivityPortal);
         },
         {"FTTTT", "FTTTT", "FFTFT", "FTTTT", "FFTFT"}},
        {"connecting",
         [&] {
             // A connection that is still coming up satisfies None and nothing else, "FFFFT";
             // offline even None fails.
             nm.Wired();
             nm.SetGlobal(NM::StateConnecting, NM::ConnectivityNone);
         },
         {"FFFFT", "FFFFT", "FFFFT", "FFFFT", "FFFFT"}},
        {"offline again", [&] { nm.Offline(); }, {"FFFFF", "FFFFF", "FFFFF", "FFFFF", "FFFFF"}},
    };
    for (const Row& row : rows) {
        row.apply();
        // The state stays put while the permissions change, so the gate must read the delegates
        // afresh and not reuse an answer from the previous set.
        for (std::size_t p = 0; p < std::size(kPermissions); ++p) {
            SCOPED_TRACE(std::string(row.state) + ", " + kPermissions[p].name);
            Install(kPermissions[p]);
            EXPECT_EQ(Answers(), row.expected[p]);
        }
    }
}

TEST_F(DeviceNetworkTest, RoamingCellularIsLimitedOnlyWhenMeteredUseIsDenied) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    const QString modem = nm.StartModem(5); // roaming
    // Declared unmetered on purpose: whatever limit shows up below comes from roaming and not from
    // the metered flag.
    nm.Cellular(NetworkManagerMock::MeteredNo, modem);

    // Cellular use is allowed, so the closed Default shows that roaming counts as metered use.
    // Internet stays open because it ignores permissions.
    Install({"cellular allowed, metered denied", false, true});
    EXPECT_TRUE(Device::IsNetworkAvailable(NetworkConstraint::Internet));
    EXPECT_FALSE(Device::IsNetworkAvailable(NetworkConstraint::Default));
    EXPECT_TRUE(Device::HasLimitedNetwork());

    // Only the registration changes. The limit disappears with it, although metered use is still
    // denied.
    nm.SetModemRegistration(1); // home network
    EXPECT_TRUE(Device::IsNetworkAvailable(NetworkConstraint::Default));
    EXPECT_FALSE(Device::HasLimitedNetwork());

    nm.SetModemRegistration(5);
    Install({"both denied", false, false});
    EXPECT_TRUE(Device::IsNetworkAvailable(NetworkConstraint::Internet));
    EXPECT_FALSE(Device::IsNetworkAvailable(NetworkConstraint::Default));
    EXPECT_TRUE(Device::HasLimitedCellularNetwork());
}

TEST_F(DeviceNetworkTest, AConstraintOutsideTheListNeedsOnlyAConnection) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    Install({"both denied", false, false});
    // Both permissions are denied, so the open answer on cellular shows that neither is applied to
    // such a value; the closed one before it shows that a connection is still required.
    const auto unknown = static_cast<NetworkConstraint>(42);
    EXPECT_FALSE(Device::IsNetworkAvailable(unknown));
    nm.Cellular();
    EXPECT_TRUE(Device::IsNetworkAvailable(unknown));
}

// Releases before 1.2 have no PrimaryConnection: the connection holding the
// default route is the internet one.
TEST_F(DeviceNetworkTest, OldNetworkManagerReleasesUseTheDefaultRouteConnection) {
    PrivateBus bus;
    // The second argument selects the mock without PrimaryConnection. The expected strings match
    // those of the newer service for the same states.
    NetworkManagerMock nm(bus, false);
    EXPECT_EQ(Answers(), "FFFFF");
    nm.Wired();
    EXPECT_EQ(Answers(), "TTTTT");
    nm.Offline();
    EXPECT_EQ(Answers(), "FFFFF");
}

TEST_F(DeviceNetworkTest, ReadOutsDescribeTheInternetConnection) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    const QString modem = nm.StartModem(5);
    using NM = NetworkManagerMock;

    // bars is optional because a strength is expected for Wi-Fi alone; elsewhere the read-out must
    // be empty, not zero.
    struct Row {
        const char* state;
        std::function<void()> apply;
        Level level;
        const char* cost;
        QStringList names;
        std::optional<std::uint8_t> bars;
    };
    // The first cost field follows the metered setting: MeteredYes and MeteredGuessYes give
    // "Variable", MeteredNo gives "Unrestricted", and no connection gives plain "Unknown". The
    // third field turns True in the roaming row. A Wi-Fi strength of 70 is reported as 4 bars. A
    // portal lowers the level but leaves cost and names as they are.
    const Row rows[] = {
        {"offline", [&] { nm.Offline(); }, Level::None, "Unknown", {}, std::nullopt},
        {"wired, metered",
         [&] { nm.Wired(NM::MeteredYes); },
         Level::InternetAccess,
         "Variable|False|False|False|False",
         {"Wired connection 1"},
         std::nullopt},
        {"Wi-Fi",
         [&] { nm.WiFi("Home", 70); },
         Level::InternetAccess,
         "Unrestricted|False|False|False|False",
         {"Home"},
         4},
        {"cellular, roaming",
         [&] { nm.Cellular(NM::MeteredGuessYes, modem); },
         Level::InternetAccess,
         "Variable|False|True|False|False",
         {"Mobile"},
         std::nullopt},
        {"captive portal",
         [&] {
             nm.Wired(NM::MeteredNo);
             nm.SetGlobal(NM::StateSite, NM::ConnectivityPortal);
         },
         Level::ConstrainedInternetAccess,
         "Unrestricted|False|False|False|False",
         {"Wired connection 1"},
         std::nullopt},
        {"local only",
         [&] {
             nm.Wired(NM::MeteredNo);
             nm.SetGlobal(NM::StateLocal, NM::ConnectivityNone);
         },
         Level::LocalAccess,
         "Unrestricted|False|False|False|False",
         {"Wired connection 1"},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        row.apply();
        EXPECT_EQ(Device::NetworkConnectivityLevel(), row.level);
        EXPECT_EQ(Device::NetworkConnectionCost().toStdString(), row.cost);
        EXPECT_EQ(Device::NetworkNames(), row.names);
        EXPECT_EQ(Device::NetworkSignalBars(), row.bars);
    }
}

TEST_F(DeviceNetworkTest, WwanAndWlanFollowTheSavedConnections) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    // Nothing is activated in this test, so the answers must come from the stored profiles. The
    // type text decides: "802-11-wireless" counts as WLAN and "gsm" as WWAN, and saving the first
    // must not turn on the second.
    EXPECT_FALSE(Device::HasWwanConnection());
    EXPECT_FALSE(Device::HasWlanConnection());
    nm.SaveConnection("Office", "802-11-wireless");
    EXPECT_FALSE(Device::HasWwanConnection());
    EXPECT_TRUE(Device::HasWlanConnection());
    nm.SaveConnection("Mobile", "gsm");
    EXPECT_TRUE(Device::HasWwanConnection());
}

// A connection that disappears while it is read counts as none: the gate
// closes instead of failing, and the read-outs are empty.
TEST_F(DeviceNetworkTest, AConnectionThatVanishesMidReadCountsAsNone) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    nm.Wired();
    // The path names an active connection that does not exist, so reading its properties fails
    // just as it would after a disconnect in the middle of a read.
    nm.SetPrimaryConnection("/org/freedesktop/NetworkManager/ActiveConnection/gone");
    // The platform layer reports the failure as an exception, while the Device call below turns
    // the same condition into an empty profile. Both halves of that contract are checked.
    EXPECT_THROW(Platform::Network::NetworkInformation::GetInternetConnectionProfile(), Platform::IOException);
    EXPECT_FALSE(Device::GetInternetConnectionProfile());
    EXPECT_EQ(Answers(), "FFFFF");
    EXPECT_EQ(Device::NetworkConnectionCost(), "Unknown");
    EXPECT_TRUE(Device::NetworkNames().isEmpty());
    EXPECT_FALSE(Device::HasLimitedNetwork());
}

// NetworkManager's own notifications, not a refresh, bring each change.
TEST_F(DeviceNetworkTest, StateChangesOfTheServiceAreAnnounced) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    Install({"both denied", false, false});
    Announcements seen;
    EXPECT_EQ(Device::NetworkConnectivityLevel(), Level::None);

    struct Step {
        const char* what;
        std::function<void()> apply;
        bool limited, limitedCellular;
    };
    // Consecutive steps expect different flag pairs; a repeated pair would let the wait succeed on
    // the previous announcement. limited follows cost and the metered permission, limitedCellular
    // the connection kind and the cellular permission, so unmetered cellular with both denied
    // gives false, true.
    const Step steps[] = {
        {"wired", [&] { nm.Wired(); }, false, false},
        {"wired becomes metered", [&] { nm.SetMetered(NetworkManagerMock::MeteredYes); }, true, false},
        {"cellular", [&] { nm.Cellular(); }, true, true},
        {"cellular, unmetered", [&] { nm.SetMetered(NetworkManagerMock::MeteredNo); }, false, true},
        {"Wi-Fi", [&] { nm.WiFi("Home", 80); }, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        // The service's signals arrive asynchronously, so the expected pair is polled for instead
        // of being checked at once.
        EXPECT_TRUE(WaitUntil([&] { return seen.Last(step.limited, step.limitedCellular); }));
    }

    // Offline: no connection, nothing to announce; the last state stays.
    const std::size_t before = seen.Count();
    // The explicit refresh gives Device a definite chance to announce the offline state, so the
    // unchanged count does not rest on a signal being late.
    nm.Offline();
    Device::RefreshNetwortkState();
    EXPECT_EQ(seen.Count(), before);
    // The last announced pair was false, false from Wi-Fi, so true, true is a real change and
    // shows that announcing resumes after the offline phase.
    nm.Cellular();
    EXPECT_TRUE(WaitUntil([&] { return seen.Last(true, true); }));
}

TEST_F(DeviceNetworkTest, ReadsFromManyThreadsAgree) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    nm.Cellular();
    Install({"cellular denied", true, false});
    // Threads add to atomics and the assertions run after the joins. Eight threads with five
    // rounds make 40 reads per counter, so a single differing answer shows up in the sum.
    std::atomic<int> available{0}, limited{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 5; ++k) {
                available += Device::IsNetworkAvailable(NetworkConstraint::Internet) ? 1 : 0;
                limited += Device::HasLimitedCellularNetwork() ? 1 : 0;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(available, 40);
    EXPECT_EQ(limited, 40);
}

TEST_F(DeviceNetworkTest, WithoutAnyBackendTheInternetIsReachableAndUnrestricted) {
    // No Qt backend: on a private bus without NetworkManager nothing at all tells the network state.
    Brightmere::Test::HiddenQtPlugins noPlugins;
    PrivateBus bus; // a system bus without NetworkManager
    // Denying both permissions makes the open gate meaningful: with no source of network state the
    // connection counts as unrestricted, so there is no cost or cellular use for a denial to act
    // on.
    Install({"both denied", false, false});
    EXPECT_EQ(Answers(), "TTTTT");
    EXPECT_EQ(Platform::Network::NetworkInformation::CurrentBackend(), Platform::Network::NetworkBackend::None);
    EXPECT_EQ(Device::NetworkConnectivityLevel(), Level::InternetAccess);
    EXPECT_EQ(Device::NetworkConnectionCost(), "Unrestricted|False|False|False|False");
    EXPECT_FALSE(Device::HasLimitedNetwork());
    EXPECT_FALSE(Device::HasLimitedCellularNetwork());
    EXPECT_FALSE(Device::HasWwanConnection());
}

// NetworkManager starting later takes over, and its state is announced.
TEST_F(DeviceNetworkTest, NetworkManagerStartingLaterTakesOver) {
    // No Qt backend: on a private bus without NetworkManager nothing at all tells the network state.
    Brightmere::Test::HiddenQtPlugins noPlugins;
    PrivateBus bus;
    Install({"both denied", false, false});
    Announcements seen;
    // Without a backend nothing would trigger a computation, so the refresh produces the first
    // announcement, which is the baseline for the takeover.
    Device::RefreshNetwortkState();
    EXPECT_TRUE(seen.Last(false, false));

    std::atomic<int> notified{0};
    // An offline state produces no NetworkStateChanged event, so the takeover has to be observed
    // through the lower-level status event instead.
    auto token = Platform::Network::NetworkInformation::NetworkStatusChanged().Subscribe([&] { ++notified; });
    NetworkManagerMock nm(bus); // offline
    // The wait must come before the checks: until the service is noticed, the gate would still
    // give the open answers of the backendless state.
    EXPECT_TRUE(WaitUntil([&] { return notified > 0; }));
    EXPECT_EQ(Platform::Network::NetworkInformation::CurrentBackend(),
              Platform::Network::NetworkBackend::NetworkManager);
    EXPECT_EQ(Answers(), "FFFFF");
    nm.Cellular();
    EXPECT_TRUE(WaitUntil([&] { return seen.Last(true, true); }));
}

TEST_F(DeviceNetworkTest, TheFirstStateIsAnnouncedAndAnUnchangedOneNever) {
    // No Qt backend: on a private bus without NetworkManager nothing at all tells the network state.
    Brightmere::Test::HiddenQtPlugins noPlugins;
    PrivateBus bus;
    Announcements seen;
    Device::RefreshNetwortkState();
    // The first state is announced even though both flags are false, because there is no earlier
    // one to compare with. ASSERT stops here, as the later count means nothing without this one.
    ASSERT_EQ(seen.Count(), 1u);
    EXPECT_TRUE(seen.Last(false, false));
    // Denying metered use twice: the flags stay as they were (the connection
    // costs nothing), so nothing more is announced.
    Install({"metered denied", false, true});
    Device::RefreshNetwortkState();
    Device::RefreshNetwortkState();
    EXPECT_EQ(seen.Count(), 1u);
}

// A slow recomputation that read the metered permission before the user
// changed it must not announce its stale state after a later one announced
// the new state: announcements keep the order of their computations.
TEST_F(DeviceNetworkTest, AStaleRecomputationNeverAnnouncesLast) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    nm.Wired(NetworkManagerMock::MeteredYes);
    Announcements seen;
    // These objects are declared before the threads and the delegate that use them by reference,
    // and the threads are joined before the scope ends.
    std::mutex mutex;
    std::condition_variable changed;
    bool laterDone = false;
    std::atomic<int> calls{0};
    Device::IsAllowToUseMeteredConnectionAction = [&] {
        // The first caller gets the old answer, denied, and later callers the new one. On metered
        // wired, the stale result is limited and the fresh one is not, so the last announcement
        // tells which computation won.
        if (calls++ > 0) return true; // allowed since
        // Denied when first read; held until the later refresh is done, or a
        // while when that refresh has to wait for this one.
        std::unique_lock lock(mutex);
        // The timeout keeps both designs testable: if refreshes are serialized, the later one
        // cannot finish while this one waits, and without a limit the two would deadlock. The
        // predicate also covers a notification sent before the wait begins.
        changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return laterDone; });
        return false;
    };
    // The loop below waits until the permission has been entered, so the second refresh starts
    // after the old answer is already fixed.
    std::thread slow([] { Device::RefreshNetwortkState(); });
    while (calls == 0) std::this_thread::yield();
    std::thread later([&] {
        Device::RefreshNetwortkState();
        // Setting the flag under the same mutex prevents a lost wake-up between the predicate
        // check and the sleep in the delegate.
        std::lock_guard lock(mutex);
        laterDone = true;
        changed.notify_all();
    });
    slow.join();
    later.join();
    EXPECT_TRUE(seen.Last(false, false));
}

TEST_F(DeviceNetworkTest, FailuresOfHandlersAndPermissionsReachTheCaller) {
    // No Qt backend: on a private bus without NetworkManager nothing at all tells the network state.
    Brightmere::Test::HiddenQtPlugins noPlugins;
    PrivateBus bus;
    {
        // The token lives in this block only, so the throwing handler is limited to the check
        // inside it. The first state is always announced, so the refresh is sure to reach the
        // handler.
        auto token = Device::NetworkStateChanged().Subscribe(
            [](const NetworkStateChangedEventArgs&) { throw Platform::InvalidOperationException("handler"); });
        EXPECT_THROW(Device::RefreshNetwortkState(), Platform::InvalidOperationException);
    }
    // The explicit return type is needed: a body that only throws would deduce void. Unlike a
    // connection that vanishes during a read, an IOException from a permission is passed on and
    // not taken as a closed gate.
    Device::IsAllowToUseCellularConnectionAction = []() -> bool { throw Platform::IOException("settings"); };
    EXPECT_THROW(Device::IsNetworkAvailable(NetworkConstraint::Default), Platform::IOException);
    EXPECT_TRUE(Device::IsNetworkAvailable(NetworkConstraint::Internet)); // asks no permission
}
