/*
 * Checks the network page's view model against a mocked NetworkManager on a private bus and the
 * real settings container. A case sets the connection through the mock and the restrictions
 * through the container or the view model's own setters, then reads the banner. The banner is
 * worked out in a queued step, so cases wait for the title before they judge whether the banner
 * shows. Expected titles are looked up by resource key, so no wording is repeated here.
 */
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

#include "app/pages/network/NetworkViewModel.h"
#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "data/Startup.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::PrivateBus;
using Brightmere::Test::WaitUntil;
using ViewModels::NetworkViewModel;

namespace {

QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QString::fromLatin1(key)); }

class NetworkViewModelTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // This has to come after the base set-up and before the first view model, whose
        // constructor already reads the container.
        Data::Startup::Initialize(); // the network permissions come from the settings
        bus_.emplace();
        nm_.emplace(*bus_);
    }
    void TearDown() override {
        // The mock was built on the bus, so it goes first, and the base fixture is torn down last.
        nm_.reset();
        bus_.reset();
        AppDataHomeTest::TearDown();
    }
    Data::Containers::INetworkSettingsContainer* Network() { return Data::Settings::NetworkSettingsContainer(); }
    // The banner's queued step has run once the title is what `expected` says.
    static bool Settles(NetworkViewModel& vm, const QString& expected) {
        // Gives up after five seconds and returns false; callers assert on it, because checks of
        // HasBanner mean little before the title has settled.
        return WaitUntil([&] { return vm.BannerTitle() == expected; }, 5000);
    }

    // Optional, so that both are made in SetUp once the settings are ready and destroyed in the
    // order TearDown chooses.
    std::optional<PrivateBus> bus_;
    std::optional<NetworkManagerMock> nm_;
};

TEST_F(NetworkViewModelTest, BannerFollowsTheConnectionAndTheUsersRestrictions) {
    using NM = NetworkManagerMock;
    struct Row {
        const char* name;
        std::function<void(NetworkManagerMock&)> connect;
        bool denyMetered, denyCellular;
        const char* title; // resource key; null for the empty text
    };
    // Both restrictions are denied in the first two rows to show that they don't matter offline or
    // on an unmetered wire. In the last row the connection is cellular but only metered use is
    // denied, so the metered title is expected: a cellular connection counts as metered too.
    const Row rows[] = {
        {"offline", [](NM& nm) { nm.Offline(); }, true, true, nullptr},
        {"wired", [](NM& nm) { nm.Wired(); }, true, true, nullptr},
        {"metered, allowed", [](NM& nm) { nm.Wired(NM::MeteredYes); }, false, false, nullptr},
        {"metered, denied", [](NM& nm) { nm.Wired(NM::MeteredYes); }, true, false, "LimitedConnectionInfo/Title"},
        // A cellular restriction wins over a metered one.
        {"cellular, both denied", [](NM& nm) { nm.Cellular(); }, true, true, "LimitedCellularConnectionInfo/Title"},
        {"cellular, only metered denied", [](NM& nm) { nm.Cellular(); }, true, false, "LimitedConnectionInfo/Title"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.connect(*nm_);
        Network()->SetDoNotUseMeteredConnection(row.denyMetered);
        Network()->SetDoNotUseCellularConnection(row.denyCellular);
        // A new model for each row, made after the connection and both restrictions are set, so it
        // starts from that row's state and carries no banner over from the row before.
        NetworkViewModel vm;
        const QString expected = row.title ? Text(row.title) : QString();
        ASSERT_TRUE(Settles(vm, expected)) << vm.BannerTitle().toStdString();
        // The network page needs downloads always: the banner shows with any title.
        EXPECT_EQ(vm.HasBanner(), !expected.isEmpty());
    }
}

TEST_F(NetworkViewModelTest, AChangedRestrictionShowsTheBannerAtOnceAndAClosedBannerStaysClosed) {
    nm_->Wired(NetworkManagerMock::MeteredYes);
    NetworkViewModel vm;
    ASSERT_TRUE(Settles(vm, QString()));
    EXPECT_FALSE(vm.HasBanner());

    vm.SetDoNotUseMeteredConnection(true);
    EXPECT_TRUE(Network()->DoNotUseMeteredConnection());
    ASSERT_TRUE(Settles(vm, Text("LimitedConnectionInfo/Title")));
    EXPECT_TRUE(vm.HasBanner());

    vm.CloseBannerAction();
    EXPECT_FALSE(vm.HasBanner());
    // The metered restriction from above is still on, so both are now denied and the cellular
    // title must win. The title goes on following the connection after the banner is closed; only
    // HasBanner stays false.
    nm_->Cellular();
    vm.SetDoNotUseCellularConnection(true);
    ASSERT_TRUE(Settles(vm, Text("LimitedCellularConnectionInfo/Title")));
    EXPECT_FALSE(vm.HasBanner());
}

TEST_F(NetworkViewModelTest, SettersWriteOnlyAChangeAndTheRoamingSwitchAlwaysAsksTheContainer) {
    NetworkViewModel vm;
    QSignalSpy metered(&vm, &NetworkViewModel::doNotUseMeteredConnectionChanged);
    vm.SetDoNotUseMeteredConnection(vm.DoNotUseMeteredConnection());
    EXPECT_EQ(metered.count(), 0);

    // The container moves to the roaming store and back, also when the view
    // model already holds the value (the stored choice may differ).
    vm.SetIsRoamingEnabled(true);
    EXPECT_TRUE(Network()->IsRoamingEnabled());
    // Moves the container back behind the view model, which still holds true. A setter that
    // stopped at an equal value would leave the container on the ordinary store, and the next
    // check would fail.
    Network()->SwitchContextualDataContainer(false);
    vm.SetIsRoamingEnabled(true);
    EXPECT_TRUE(Network()->IsRoamingEnabled());

    // Values written while roaming are read back from the roaming store.
    vm.SetDoNotUseCellularConnection(true);
    // A second model has nothing but the container to read, so it proves that the value was stored
    // and not just held by the first.
    NetworkViewModel again;
    EXPECT_TRUE(again.IsRoamingEnabled());
    EXPECT_TRUE(again.DoNotUseCellularConnection());
}

TEST_F(NetworkViewModelTest, RefreshTakesWhatChangedMeanwhileAndADisposedModelShowsNothingMore) {
    NetworkViewModel vm;
    QSignalSpy cellular(&vm, &NetworkViewModel::doNotUseCellularConnectionChanged);
    // Written past the view model, so only Refresh can bring the value in, with a single
    // notification.
    Network()->SetDoNotUseCellularConnection(true);
    vm.Refresh();
    EXPECT_TRUE(vm.DoNotUseCellularConnection());
    EXPECT_EQ(cellular.count(), 1);

    nm_->Cellular();
    vm.Dispose();
    vm.Dispose(); // twice is harmless
    // The qualified name calls the base class's Refresh directly, without virtual dispatch.
    // Cellular is connected and denied at this point, so a live model would get the cellular title
    // once the events below are processed; the title staying empty shows that disposal stops it.
    vm.BaseNetworkViewModel::Refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(vm.BannerTitle().isEmpty());
    EXPECT_FALSE(vm.HasBanner());
}

} // namespace
