/*
 * Tests the two connection restrictions together with the gate in Device that asks for them. The
 * fixture simulates a cellular connection and installs callbacks through which Device reads the
 * settings. Writing a restriction makes the gate look again, and the resulting state comes back as
 * an announcement; gateReads and announced record both halves of that circle. The callbacks are
 * held statically by Device and capture the fixture, so teardown has to remove them.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

#include "core/Device/Device.h"
#include "data/Settings/NetworkSettingsContainer.h"
#include "platform/Exception.h"
#include "tests/data/SettingsTestSupport.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Core::Device;
using Core::NetworkStateChangedEventArgs;
using Platform::SettingsValue;
using Platform::AppData::ApplicationData;

namespace {

const QString kName = "NetworkSettings";

// A device on a cellular connection whose gate asks the network settings, as
// the data start-up wires it.
class NetworkSettingsTest : public Brightmere::Test::SettingsTest {
protected:
    void SetUp() override {
        bus_ = std::make_unique<Brightmere::Test::PrivateBus>();
        nm_ = std::make_unique<Brightmere::Test::NetworkManagerMock>(*bus_);
        // The connection is cellular but not metered. The default refusal of metered connections
        // therefore does not block it, and the tests can see the effect of the cellular
        // restriction alone.
        nm_->Cellular(Brightmere::Test::NetworkManagerMock::MeteredNo);
        SettingsTest::SetUp();
        Device::IsAllowToUseMeteredConnectionAction = [this] {
            ++gateReads;
            // A new container is made for every question, so the answer comes from the store and
            // not from the state of the fixture's own object. The setting forbids and the gate
            // allows, hence the negation.
            return !NetworkSettingsContainer().DoNotUseMeteredConnection();
        };
        Device::IsAllowToUseCellularConnectionAction = [this] {
            ++gateReads;
            return !NetworkSettingsContainer().DoNotUseCellularConnection();
        };
        announcement_ = Device::NetworkStateChanged().Subscribe(
            [this](const NetworkStateChangedEventArgs& e) { announced.push_back(e); });
    }
    void TearDown() override {
        // These callbacks capture this, so they are cleared while the fixture still exists. The
        // mock was built on the bus and is therefore released before it, in the reverse order of
        // SetUp.
        Device::IsAllowToUseMeteredConnectionAction = nullptr;
        Device::IsAllowToUseCellularConnectionAction = nullptr;
        announcement_.Reset();
        SettingsTest::TearDown();
        nm_.reset();
        bus_.reset();
    }

    // Atomic, so that the gate may ask from a thread other than the one running the test.
    std::atomic<int> gateReads{0};
    std::vector<NetworkStateChangedEventArgs> announced;
    NetworkSettingsContainer network;

private:
    std::unique_ptr<Brightmere::Test::PrivateBus> bus_;
    std::unique_ptr<Brightmere::Test::NetworkManagerMock> nm_;
    Platform::Event<const NetworkStateChangedEventArgs&>::Subscription announcement_;
};

} // namespace

TEST_F(NetworkSettingsTest, AFreshStoreRefusesMeteredAndAllowsCellular) {
    EXPECT_TRUE(network.DoNotUseMeteredConnection());
    EXPECT_FALSE(network.DoNotUseCellularConnection());
    EXPECT_EQ(Roaming(kName, "DoNotUseMeteredConnection"), SettingsValue(true));
    EXPECT_EQ(Roaming(kName, "DoNotUseCellularConnection"), SettingsValue(false));
    EXPECT_FALSE(Local(kName, "DoNotUseMeteredConnection"));
    // No setter was called: storing the defaults during the two reads is enough to mark the
    // container changed.
    EXPECT_TRUE(network.HasChanged());
    // Storing the defaults made the gate look again.
    EXPECT_GT(gateReads.load(), 0);
    ASSERT_FALSE(announced.empty());
    EXPECT_FALSE(announced.back().HasLimitedCellularNetwork());
    EXPECT_TRUE(Device::IsAllowToUseCellularConnection());
}

TEST_F(NetworkSettingsTest, ARestrictionTakesEffectAtOnce) {
    // The first read stores the default, which causes gate reads and announcements of its own.
    // Reading, sending and clearing here leaves just the effects of the setter below to be
    // counted.
    network.DoNotUseCellularConnection();
    network.SendTelemetryData();
    snapshots.clear();
    announced.clear();

    network.SetDoNotUseCellularConnection(true);
    EXPECT_FALSE(Device::IsAllowToUseCellularConnection());
    ASSERT_EQ(announced.size(), 1u); // the core announced the new state without being asked
    EXPECT_TRUE(announced.back().HasLimitedCellularNetwork());
    EXPECT_FALSE(Device::IsNetworkAvailable(Core::Enums::NetworkConstraint::Default));

    // The setter leaves the snapshot pending until this call. Its only restriction is the cellular
    // one, reported under the name UseWiFiOnly; the metered restriction does not appear among the
    // keys.
    network.SendTelemetryData();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].name, "SetSettings.Network");
    EXPECT_EQ(snapshots[0].properties.keys(), (std::vector<QString>{"IsRoamingEnabled", "UseWiFiOnly"}));
    EXPECT_EQ(snapshots[0].properties.value("UseWiFiOnly"), "True");

    // The same value again still makes the gate look again.
    const int before = gateReads;
    // The setter does not stop early on an equal value, so writing the same restriction again can
    // be used to refresh the gate.
    network.SetDoNotUseCellularConnection(true);
    EXPECT_GT(gateReads.load(), before);
    network.SetDoNotUseCellularConnection(false);
    EXPECT_TRUE(Device::IsNetworkAvailable(Core::Enums::NetworkConstraint::Default));
}

TEST_F(NetworkSettingsTest, SwitchingToLocalKeepsBothRestrictions) {
    // Both values are the opposite of their defaults. If the switch lost one, the getter would
    // fall back to the default and the checks below would notice.
    network.SetDoNotUseMeteredConnection(false);
    network.SetDoNotUseCellularConnection(true);
    network.SendTelemetryData();
    snapshots.clear();
    const int before = gateReads;

    // Moves the values and does not copy them: they must appear in the local container and vanish
    // from the roaming one. The switch also sends its snapshot itself.
    network.SwitchContextualDataContainer(false);
    EXPECT_FALSE(network.IsRoamingEnabled());
    EXPECT_EQ(Local(kName, "DoNotUseMeteredConnection"), SettingsValue(false));
    EXPECT_EQ(Local(kName, "DoNotUseCellularConnection"), SettingsValue(true));
    EXPECT_FALSE(Roaming(kName, "DoNotUseMeteredConnection"));
    EXPECT_FALSE(Roaming(kName, "DoNotUseCellularConnection"));
    EXPECT_FALSE(network.DoNotUseMeteredConnection());
    EXPECT_TRUE(network.DoNotUseCellularConnection());
    EXPECT_GE(gateReads - before, 2); // the core heard of each moved value
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].properties.value("IsRoamingEnabled"), "False");
    EXPECT_FALSE(Device::IsAllowToUseCellularConnection());

    network.SwitchContextualDataContainer(false); // nothing to do
    EXPECT_EQ(snapshots.size(), 1u);
}

TEST_F(NetworkSettingsTest, ARestrictionOfAnotherTypeReadsAsTheDefaultAndIsKept) {
    ApplicationData::Current().RoamingContainer(kName).Set("DoNotUseCellularConnection", std::int32_t(1));
    // The integer 1 is not read as true. The default applies, so the gate stays open, and the
    // stored integer is not overwritten.
    EXPECT_FALSE(network.DoNotUseCellularConnection());
    EXPECT_TRUE(Device::IsAllowToUseCellularConnection());
    EXPECT_EQ(Roaming(kName, "DoNotUseCellularConnection"), SettingsValue(std::int32_t(1)));
}
