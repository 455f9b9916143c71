/*
 * Drives the real health engine against a mock NetworkManager and a picture provider whose
 * reachability follows a flag. start() has to come first, since the mock does not exist before it.
 * Results for the network rule come back through a static event into file-level atomics, which all
 * instances share, and the getters read those.
 */
#include "tests/qmltest/helpers/HealthCheckServices.h"

#include <atomic>

#include "core/Device/Device.h"
#include "core/Health/HealthEngine.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "imaging/pictures/PictureLoader.h"
#include "tasks/Startup.h"
#include "tests/qmltest/helpers/TestBus.h"
#include "tests/tasks/ReachabilityProvider.h"

namespace {
using namespace Quorvel::BrightmereApp;
std::atomic<bool> g_online{false};
std::atomic<int> g_networkState{-1};
std::atomic<int> g_networkResults{0};
} // namespace

HealthCheckServices::~HealthCheckServices() { Imaging::Pictures::PictureLoader::SetProviderFactory(nullptr); }

void HealthCheckServices::start() {
    g_networkState = -1;
    g_networkResults = 0;
    // The handler captures nothing and writes to the file-level atomics, so it does not depend on
    // this object's address.
    announcements_ = Core::Health::HealthEngine::RuleHealthStateChange().Subscribe(
        [](const Core::Health::RuleHealthStateChangeEventArgs& args) {
            if (args.Rule() != Core::Health::HealthRule::NetworkConnection) return;
            g_networkState = static_cast<int>(args.State());
            // InProgress changes the last state but is not counted as a result: InProgress
            // followed by a final state adds 1, not 2.
            if (args.State() != Core::Health::HealthState::InProgress) ++g_networkResults;
        });
    // On a repeated start() the mock, the startup work and the provider factory are already in
    // place, so only the counters, the subscription and the network are reset.
    if (network_) {
        offline();
        return;
    }
    network_ = std::make_unique<Brightmere::Test::NetworkManagerMock>(Brightmere::Testing::TestBus::Bus());
    Tasks::Startup::Initialize();
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(Data::Pictures::PictureSourceOption::Bing);
    Imaging::Pictures::PictureLoader::SetProviderFactory(
        [](Data::Pictures::PictureType type, std::optional<Data::Enums::PersonalizationTarget>) {
            // The flag is read when a provider is made, so each one gets the reachability of that
            // moment.
            return std::make_shared<Brightmere::Test::ReachabilityProvider>(type, g_online.load());
        });
    offline();
}

void HealthCheckServices::offline() {
    // The flag falls before the mock goes offline, and in wired() and metered() it rises after the
    // mock is up, so after start() no new provider is reachable while the network is down.
    g_online = false;
    if (network_) network_->Offline();
}

void HealthCheckServices::wired() {
    if (network_) network_->Wired();
    g_online = true;
}

void HealthCheckServices::metered() {
    if (network_) network_->Wired(Brightmere::Test::NetworkManagerMock::MeteredYes);
    g_online = true;
}

bool HealthCheckServices::networkAvailable() const {
    return Core::Device::IsNetworkAvailable(Core::Enums::NetworkConstraint::Default);
}

int HealthCheckServices::lastNetworkState() const { return g_networkState; }

int HealthCheckServices::networkResults() const { return g_networkResults; }

// Returns without waiting for the checks; their outcome shows up in networkResults() and
// lastNetworkState().
void HealthCheckServices::checkNow() {
    Core::Threading::FireAndForget(
        []() -> QCoro::Task<> { co_await Core::Health::HealthEngine::CheckIssuesAsync(false, false); }(),
        Core::Enums::ExceptionCode::HEG001);
}
