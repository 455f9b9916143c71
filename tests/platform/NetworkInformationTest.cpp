/*
 * Checks how the state of NetworkManager and ModemManager is turned into connection profiles,
 * using a mock of these services on a private bus. Each test creates the bus, then the mock on it,
 * puts the mock into a state and reads the profile anew through NetworkInformation. The tests of
 * changes subscribe to NetworkStatusChanged and wait, because notifications arrive some time after
 * the mock was altered. The last two tests separate having no backend, which counts as connected,
 * from a backend that fails, which is an error.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "platform/Exception.h"
#include "platform/Network/NetworkInformation.h"
#include "tests/support/HiddenQtPlugins.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp::Platform::Network;
using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::PrivateBus;
using Quorvel::BrightmereApp::Platform::IOException;
using NM = NetworkManagerMock;

namespace {

using Brightmere::Test::WaitUntil;

// Throws when there is no connection, so a test fails with a clear text instead of reading an
// empty optional.
ConnectionProfile Internet() {
    auto profile = NetworkInformation::GetInternetConnectionProfile();
    if (!profile) throw std::runtime_error("no internet connection profile");
    return *profile;
}

} // namespace

TEST(NetworkInformationTest, ConnectivityLevelFollowsTheGlobalStateAndConnectivity) {
    PrivateBus bus;
    // Built on the bus and declared after it, so it is destroyed first, while the bus still
    // exists.
    NetworkManagerMock nm(bus);
    nm.Wired();
    struct Row {
        quint32 state, connectivity;
        NetworkConnectivityLevel level;
    };
    // The state is decided first: while connecting or disconnected the level is None, even with a
    // connectivity of Full left over. An unknown connectivity counts as Internet access only in
    // the global state; with site or local it stays at local access.
    const Row rows[] = {
        {NM::StateGlobal, NM::ConnectivityFull, NetworkConnectivityLevel::InternetAccess},
        {NM::StateGlobal, NM::ConnectivityUnknown, NetworkConnectivityLevel::InternetAccess}, // checks off
        {NM::StateSite, NM::ConnectivityPortal, NetworkConnectivityLevel::ConstrainedInternetAccess},
        {NM::StateSite, NM::ConnectivityLimited, NetworkConnectivityLevel::LocalAccess},
        {NM::StateSite, NM::ConnectivityUnknown, NetworkConnectivityLevel::LocalAccess},
        {NM::StateLocal, NM::ConnectivityNone, NetworkConnectivityLevel::LocalAccess},
        {NM::StateLocal, NM::ConnectivityUnknown, NetworkConnectivityLevel::LocalAccess},
        {NM::StateConnecting, NM::ConnectivityFull, NetworkConnectivityLevel::None},
        {NM::StateDisconnected, NM::ConnectivityFull, NetworkConnectivityLevel::None},
    };
    for (const Row& row : rows) {
        // States and connectivities are numbers, so the trace names both to show which row failed.
        SCOPED_TRACE(testing::Message() << "state " << row.state << ", connectivity " << row.connectivity);
        nm.SetGlobal(row.state, row.connectivity);
        EXPECT_EQ(Internet().ConnectivityLevel, row.level);
    }
}

TEST(NetworkInformationTest, CostFollowsTheMeteredState) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    nm.Wired();
    struct Row {
        quint32 metered;
        NetworkCostType type;
    };
    // NetworkManager's guesses count like its certain answers; only a state it does not know at
    // all stays Unknown.
    const Row rows[] = {
        {NM::MeteredUnknown, NetworkCostType::Unknown},      {NM::MeteredYes, NetworkCostType::Variable},
        {NM::MeteredNo, NetworkCostType::Unrestricted},      {NM::MeteredGuessYes, NetworkCostType::Variable},
        {NM::MeteredGuessNo, NetworkCostType::Unrestricted},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "metered " << row.metered);
        nm.SetMetered(row.metered);
        const auto cost = Internet().Cost;
        // The cost is optional and is read through the pointer in the next line, so the test has
        // to stop here when it is missing.
        ASSERT_TRUE(cost);
        // Compares the whole cost, so any further field must still have its default value.
        EXPECT_EQ(*cost, ConnectionCost{row.type});
    }
}

TEST(NetworkInformationTest, TheKindOfConnectionIsTold) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    struct Row {
        const char* kind;
        std::function<void()> apply;
        bool wwan, wlan;
        QString name;
    };
    // Wired is recognised by neither flag being set. The accented name also shows that text other
    // than ASCII comes through unharmed.
    const Row rows[] = {
        {"wired", [&] { nm.Wired(); }, false, false, "Wired connection 1"},
        {"Wi-Fi", [&] { nm.WiFi("Café", 55); }, false, true, "Café"},
        {"cellular", [&] { nm.Cellular(); }, true, false, "Mobile"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        row.apply();
        const ConnectionProfile profile = Internet();
        EXPECT_EQ(profile.IsWwanConnectionProfile, row.wwan);
        EXPECT_EQ(profile.IsWlanConnectionProfile, row.wlan);
        EXPECT_EQ(profile.ProfileName, row.name);
        // A connection has just one network name here, the same as its profile name.
        EXPECT_EQ(profile.NetworkNames, QStringList{row.name});
    }
}

TEST(NetworkInformationTest, SignalBarsComeFromTheAccessPointStrength) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    struct Row {
        quint8 strength;
        std::uint8_t bars;
    };
    // Strength in percent is divided by 20 and rounded up: 20 gives 1, 21 gives 2, and 59 gives
    // 2.95 and so 3. Zero bars therefore means no strength at all.
    const Row rows[] = {{0, 0}, {1, 1}, {20, 1}, {21, 2}, {59, 3}, {80, 4}, {81, 5}, {100, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "strength " << int(row.strength));
        nm.WiFi("Home", row.strength);
        EXPECT_EQ(Internet().SignalBars, row.bars);
    }
    nm.Wired();
    // A wired connection has no value, which is not the same as a radio connection with 0 bars.
    EXPECT_EQ(Internet().SignalBars, std::nullopt);
}

TEST(NetworkInformationTest, RoamingComesFromTheModemsRegistration) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    nm.Cellular(NM::MeteredNo); // a modem ModemManager does not describe
    ASSERT_TRUE(Internet().Cost);
    // When nothing is known about the modem, the answer is "not roaming" rather than an error or a
    // missing cost.
    EXPECT_FALSE(Internet().Cost->Roaming);

    const QString modem = nm.StartModem(1);
    // Sets the connection up again, this time with the modem's path, through which the
    // registration can be found.
    nm.Cellular(NM::MeteredNo, modem);
    struct Row {
        quint32 registration;
        bool roaming;
    };
    // home, roaming, home (SMS only), roaming (SMS only), roaming (CSFB not preferred), searching
    const Row rows[] = {{1, false}, {5, true}, {6, false}, {7, true}, {10, true}, {2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "registration " << row.registration);
        // Only the modem changes between rows; the connection stays, so roaming must be read
        // afresh with each query.
        nm.SetModemRegistration(row.registration);
        EXPECT_EQ(Internet().Cost->Roaming, row.roaming);
    }
}

TEST(NetworkInformationTest, ProfilesListTheInternetConnectionFirstThenTheSavedOnes) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    EXPECT_TRUE(NetworkInformation::GetConnectionProfiles().empty());
    nm.SaveConnection("Office", "802-11-wireless");
    nm.SaveConnection("Mobile", "gsm");
    nm.Wired();
    // The active connection comes first although it was set up last; the saved ones follow in the
    // order in which they were saved.
    const auto profiles = NetworkInformation::GetConnectionProfiles();
    ASSERT_EQ(profiles.size(), 3u); // the wired one is not listed twice
    EXPECT_EQ(profiles[0].ProfileName, "Wired connection 1");
    EXPECT_EQ(profiles[0].ConnectivityLevel, NetworkConnectivityLevel::InternetAccess);
    EXPECT_EQ(profiles[1].ProfileName, "Office");
    EXPECT_TRUE(profiles[1].IsWlanConnectionProfile);
    // A saved connection that is not in use has no connectivity, whatever the state of the active
    // one.
    EXPECT_EQ(profiles[1].ConnectivityLevel, NetworkConnectivityLevel::None);
    EXPECT_EQ(profiles[2].ProfileName, "Mobile");
    EXPECT_TRUE(profiles[2].IsWwanConnectionProfile);
}

// Each change brings a notification after which the new state can be read.
TEST(NetworkInformationTest, ChangesOfTheManagerAndTheModemAreNotified) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    const QString modem = nm.StartModem(1);
    // The outer optional tells whether any notification came, the inner one whether it found a
    // connection. Without both, "offline" could not be told from "not notified yet".
    std::optional<std::optional<ConnectionProfile>> seen; // what the last notification found
    auto token = NetworkInformation::NetworkStatusChanged().Subscribe(
        [&] { seen = NetworkInformation::GetInternetConnectionProfile(); });
    using Check = std::function<bool(const std::optional<ConnectionProfile>&)>;
    // A missing connection or cost counts as Unknown, so the checks that use this simply fail
    // instead of reading an empty optional.
    const auto cost = [](const std::optional<ConnectionProfile>& p) {
        return p && p->Cost ? p->Cost->CostType : NetworkCostType::Unknown;
    };
    // The steps build on one another: "roaming" changes the modem that "cellular" connected, and
    // "portal" still has the wired connection. They cannot be reordered freely.
    const struct {
        const char* what;
        std::function<void()> apply;
        Check check;
    } steps[] = {
        {"wired", [&] { nm.Wired(); }, [&](const auto& p) { return p && cost(p) == NetworkCostType::Unrestricted; }},
        {"metered", [&] { nm.SetMetered(NM::MeteredYes); },
         [&](const auto& p) { return cost(p) == NetworkCostType::Variable; }},
        {"portal", [&] { nm.SetGlobal(NM::StateSite, NM::ConnectivityPortal); },
         [](const auto& p) {
             return p && p->ConnectivityLevel == NetworkConnectivityLevel::ConstrainedInternetAccess;
         }},
        {"cellular", [&] { nm.Cellular(NM::MeteredNo, modem); },
         [](const auto& p) { return p && p->IsWwanConnectionProfile && !p->Cost->Roaming; }},
        {"roaming", [&] { nm.SetModemRegistration(5); }, [](const auto& p) { return p && p->Cost->Roaming; }},
        {"offline", [&] { nm.Offline(); }, [](const auto& p) { return !p; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        // What an earlier step left in seen is not cleared, so each check is written to be false
        // for the state before it; otherwise it could pass without a new notification.
        EXPECT_TRUE(WaitUntil([&] { return seen && step.check(*seen); }));
    }
}

// A failing handler is logged; the process goes on and so do the notifications.
TEST(NetworkInformationTest, AFailingHandlerDoesNotStopLaterNotifications) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    // Atomic because the handler may run on another thread than the one waiting for the count.
    std::atomic<int> notified{0};
    auto token = NetworkInformation::NetworkStatusChanged().Subscribe([&] {
        // The count goes up before the throw, so the failed call is counted and only the first one
        // fails.
        if (++notified == 1) throw std::runtime_error("handler");
    });
    nm.Wired();
    EXPECT_TRUE(WaitUntil([&] { return notified >= 1; }));
    // One change may bring several notifications, so the later wait compares with the count
    // reached by now and not with 1.
    const int before = notified;
    nm.SetMetered(NM::MeteredYes);
    EXPECT_TRUE(WaitUntil([&] { return notified > before; }));
}

TEST(NetworkInformationTest, WithoutAnyBackendTheConnectionIsUnrestrictedInternet) {
    // Qt's own network plugins are hidden and the bus has no NetworkManager mock on it, so neither
    // source of information is left.
    Brightmere::Test::HiddenQtPlugins noPlugins;
    PrivateBus bus;
    EXPECT_EQ(NetworkInformation::CurrentBackend(), NetworkBackend::None);
    // With nothing to ask, the connection is assumed to be there and free of limits, so that
    // callers do not hold back work for want of information.
    const ConnectionProfile profile = Internet();
    EXPECT_EQ(profile.ConnectivityLevel, NetworkConnectivityLevel::InternetAccess);
    EXPECT_EQ(profile.Cost, ConnectionCost{NetworkCostType::Unrestricted});
    EXPECT_FALSE(profile.IsWwanConnectionProfile);
    // The assumed connection is also listed, as the only profile.
    EXPECT_EQ(NetworkInformation::GetConnectionProfiles().size(), 1u);
}

// A NetworkManager that fails to answer is a failure, not "offline".
TEST(NetworkInformationTest, AServiceFailureIsAnError) {
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    nm.Wired();
    // Names an active connection that the mock does not offer, so the manager itself answers but
    // reading the connection's details fails.
    nm.SetPrimaryConnection("/org/freedesktop/NetworkManager/ActiveConnection/gone");
    EXPECT_THROW(NetworkInformation::GetInternetConnectionProfile(), IOException);
    // The list must fail as well, rather than leave out the active connection and return only the
    // saved ones.
    EXPECT_THROW(NetworkInformation::GetConnectionProfiles(), IOException);
}
