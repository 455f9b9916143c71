/*
 * Connects the imaging layer to the hooks and events of the data and core layers. Initialize
 * installs the factories first, then the event handlers, then the diagnostic hook. Afterwards
 * display-size events lead to a cache refresh, tile events to a tile update, and diagnostic
 * requests to the two provider sources in turn.
 */
#include "imaging/Startup.h"

#include "core/Feedback/Feedback.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/helpers/CacheHelper.h"
#include "imaging/helpers/TileHelper.h"
#include "imaging/pictures/PictureBase.h"
#include "imaging/pictures/PictureLoader.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging {

std::function<QCoro::Task<>(QSizeF)> Startup::UpdateOptimalSizeAsyncAction;

namespace {
bool initialized = false;

// The handlers stay subscribed for the life of the process.
struct Subscriptions {
    Data::SettingsEvent<const Data::DisplaySizeChangedEventArgs&>::Subscription displaySize;
    Data::SettingsEvent<>::Subscription tiles;
};

// Built on first use, so it does not depend on the start-up order of other statics.
Subscriptions& Kept() {
    static Subscriptions subscriptions;
    return subscriptions;
}

QCoro::Task<> RefreshForDisplaySize(QSizeF size) {
    // The local copy keeps the callable alive while its task is awaited, even if the static is
    // replaced meanwhile.
    const auto refresh = Startup::UpdateOptimalSizeAsyncAction;
    if (!refresh) co_return;
    auto task = refresh(size);
    co_await std::move(task);
}

// The archive provider lives for the one test.
QCoro::Task<Core::DiagnosticGroup> BingDiagnosticData() {
    Providers::BingPictureProvider provider;
    auto collect = provider.GetDiagnosticDataAsync();
    auto data = co_await std::move(collect);
    provider.Dispose();
    co_return data;
}
} // namespace

void Startup::Initialize() {
    if (initialized) return;
    Pictures::PictureLoader::InstallDataLoaderFactories();
    // A picture's provider is a new one of its kind (and target, for a user's picture).
    Pictures::PictureBase::SetProviderFactory(
        [](Data::Pictures::PictureType type, Data::Enums::PersonalizationTarget target) {
            return Pictures::PictureLoader::GetProvider(type, target);
        });
    // An action set beforehand is kept; the default fills in only an empty one.
    if (!UpdateOptimalSizeAsyncAction)
        UpdateOptimalSizeAsyncAction = [](QSizeF size) { return Helpers::CacheHelper::UpdateOptimalSizeAsync(size); };
    // A failed refresh is reported and never reaches whoever raised the event.
    Kept().displaySize =
        Data::SettingsEvents::DisplaySizeChanged().Subscribe([](const Data::DisplaySizeChangedEventArgs& e) {
            Core::Threading::FireAndForget(RefreshForDisplaySize(e.Size), Core::Enums::ExceptionCode::CAC001);
        });
    Kept().tiles =
        Data::SettingsEvents::AppTilesNeedToBeUpdated().Subscribe([] { Helpers::TileHelper::ForceUpdateAppTiles(); });
    Core::Feedback::PictureProvidersDiagnosticDataAction = []() -> QCoro::Task<std::optional<Core::DiagnosticData>> {
        auto collect = CollectDiagnosticDataAsync(ProviderDiagnosticSources());
        auto data = co_await std::move(collect);
        co_return data;
    };
    // Set last, so if a step above throws, IsInitialized stays false and a later call runs the
    // wiring again.
    initialized = true;
}

bool Startup::IsInitialized() { return initialized; }

QCoro::Task<std::optional<Core::DiagnosticData>>
Startup::CollectDiagnosticDataAsync(std::vector<DiagnosticSource> sources) {
    Core::DiagnosticData result;
    try {
        // The vector is a by-value parameter held in the coroutine frame, so these references stay
        // valid across co_await. Sources run one after another: Spotlight starts once Bing has
        // finished.
        for (auto& [name, make] : sources) {
            auto group = make();
            Core::DiagnosticGroup data = co_await std::move(group);
            result.set(name, data);
        }
    } catch (...) {
        // Groups already gathered are dropped. If Bing succeeds and Spotlight throws, the caller
        // gets an engaged optional holding an empty result, not nullopt.
        co_return Core::DiagnosticData();
    }
    co_return result;
}

std::vector<Startup::DiagnosticSource> Startup::ProviderDiagnosticSources() {
    // Nothing is collected here; each lambda starts its work when called.
    return {
        {QStringLiteral("Bing"), [] { return BingDiagnosticData(); }},
        {QStringLiteral("Windows Spotlight"),
         [] { return Providers::WinSpotlightPictureProvider::GetDiagnosticDataAsync(); }},
    };
}

} // namespace Quorvel::BrightmereApp::Imaging
