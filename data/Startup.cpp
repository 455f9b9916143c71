/*
 * Connects the core layer to the settings by filling its static delegates, then clears out old
 * temporary files. Initialize does this under a mutex and sets its flag last. The installed
 * lambdas hold no settings themselves: each fetches its container when the core layer calls it.
 * Two of them forward to the longer queries below, which collect folder tokens and count used
 * Spotlight pictures.
 */
#include "data/Startup.h"

#include <atomic>
#include <mutex>

#include "core/Device/Device.h"
#include "core/Feedback/Feedback.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/DataLog.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEncodings.h"
#include "data/WinSpotlightProviderDataContainer.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Storage/AtomicFile.h"

namespace Quorvel::BrightmereApp::Data {

namespace {
std::atomic<bool> g_initialized{false};
std::mutex g_initializing; // two first calls at once must not both write the delegates

// A folder reached through an access token: no path, and a key that is no "$v1-" key.
bool IsTokenEntry(const QString& key, const std::optional<QString>& path) {
    // Both tests are needed: "$v1-default" may come without a path and is still no token, and an
    // entry that has a path is not one whatever its key.
    return !path && !key.startsWith(Containers::Encodings::PathKeyPrefix);
}
} // namespace

void Startup::Initialize() {
    if (g_initialized) return;
    std::lock_guard lock(g_initializing);
    // Checked again because another thread may have finished the work while this one waited for
    // the mutex.
    if (g_initialized) return;
    Core::Device::DisplaySizeAction = [] { return Settings::GeneralSettingsContainer()->DisplaySize(); };
    // The setting records a refusal while the delegate asks for permission, hence the negation:
    // DoNotUseCellularConnection true answers false.
    Core::Device::IsAllowToUseCellularConnectionAction = [] {
        return !Settings::NetworkSettingsContainer()->DoNotUseCellularConnection();
    };
    Core::Device::IsAllowToUseMeteredConnectionAction = [] {
        return !Settings::NetworkSettingsContainer()->DoNotUseMeteredConnection();
    };
    Core::Helpers::StorageHelper::UsedStorageItemTokens = [] { return UsedStorageItemTokens(); };
    Core::Feedback::WinSpotlightAlreadyUsedCounterAction = [] { return WinSpotlightAlreadyUsedCounterAsync(); };
    Core::Telemetry::OptimalBingPictureSizeAction = [] {
        return Settings::BingSettingsContainer()->OptimalPictureSize();
    };
    Core::Telemetry::OptimalWinSpotlightPictureSizeAction = [] {
        return Settings::WinSpotlightSettingsContainer()->OptimalPictureSize();
    };
    SweepTemporaryFiles();
    // Set last, so a caller that returns early on the flag finds every delegate in place. If
    // something above throws, the flag stays false and the next call runs the whole sequence
    // again.
    g_initialized = true;
}

bool Startup::IsInitialized() { return g_initialized; }

int Startup::SweepTemporaryFiles() {
    // Old enough that no writer still running can own them.
    const QDateTime before = Platform::Clock::Now().addSecs(-TemporaryFileAge.count());
    // With the age at 600 seconds, a sweep at 12:00:00 passes 11:50:00 as the limit for all three
    // folders.
    int removed = 0;
    for (const QString& folder :
         {Platform::Paths::LocalFolder(), Platform::Paths::CacheDir(), Platform::Paths::ConfigDir()})
        removed += Platform::Storage::SweepTemporaryFiles(folder, before);
    return removed;
}

QStringList Startup::UsedStorageItemTokens() {
    QStringList tokens;
    for (Containers::ITargetSettingsContainer* target :
         {static_cast<Containers::ITargetSettingsContainer*>(Settings::BackgroundSettingsContainer()),
          static_cast<Containers::ITargetSettingsContainer*>(Settings::LockscreenSettingsContainer())})
        for (const auto& [key, path] : target->SlideshowDirectories())
            if (IsTokenEntry(key, path)) tokens << key;
    for (Containers::IOnlineSourceSettingsContainer* source :
         {static_cast<Containers::IOnlineSourceSettingsContainer*>(Settings::BingSettingsContainer()),
          static_cast<Containers::IOnlineSourceSettingsContainer*>(Settings::WinSpotlightSettingsContainer())}) {
        // A source has a single auto-save folder, so it adds one token at most.
        const auto [key, path] = source->AutoSaveImagesDirectory();
        if (IsTokenEntry(key, path)) tokens << key;
    }
    return tokens;
}

QCoro::Task<std::int64_t> Startup::WinSpotlightAlreadyUsedCounterAsync() {
    // Declared outside the try block so that it can still be disposed of after a failed count.
    std::shared_ptr<DataContainers::WinSpotlightProviderDataContainer> store;
    std::int64_t count = -1;
    try {
        store = DataContainers::WinSpotlightProviderDataContainer::Create();
        // The count waits for the load to end. A load that failed does not throw here: the store
        // has reported it and its list is empty, which gives 0 and not -1.
        count = co_await store->CountAsync();
    } catch (...) {
        // Only the feedback's diagnostics read it: they show the count as unknown.
        qCWarning(lcStore).noquote() << QStringLiteral("Cannot count the Spotlight pictures already shown:")
                                     << Platform::ToException(std::current_exception())->Message();
        count = -1;
    }
    // Null when Create threw.
    if (store) store->Dispose();
    co_return count;
}

} // namespace Quorvel::BrightmereApp::Data
