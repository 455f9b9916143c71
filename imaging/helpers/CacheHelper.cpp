/*
 * Refreshes cached pictures along two paths. Display detection stores a changed size and hands it
 * to the size refresh, which works through the providers one after another and lets the first
 * failure out to the caller. The refresh of the current pictures runs a table of steps instead,
 * where a failure ends inside its own step as telemetry. Both refreshes create a RefreshLock first
 * and keep it until their coroutine ends, while a step takes its provider lock inside that span.
 */
#include "imaging/helpers/CacheHelper.h"

#include <mutex>

#include "core/Telemetry.h"
#include "core/Threading/SafeSemaphore.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/pictures/PictureLoader.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/ProviderLock.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Core::Enums::ExceptionCode;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;

namespace {

// Guards g_displayReader alone, and is held only while the factory is copied or replaced.
std::mutex g_mutex;
CacheHelper::DisplayReaderFactory g_displayReader;

std::unique_ptr<Settings_HandlerNt::ISystemSettingsManager> NewDisplayReader() {
    // The factory is copied under the mutex and called after it is let go: one that itself called
    // SetDisplayReaderFactory would otherwise lock the same non-recursive mutex twice.
    CacheHelper::DisplayReaderFactory factory;
    {
        std::lock_guard lock(g_mutex);
        factory = g_displayReader;
    }
    if (factory) return factory();
    return std::make_unique<Settings_HandlerNt::SystemSettingsManager>();
}

// Compares exactly, unlike QSizeF's own ==, which is fuzzy: even a tiny difference in one side
// counts as a new size.
bool SameSize(const QSizeF& a, const QSizeF& b) { return a.width() == b.width() && a.height() == b.height(); }

// A new provider of that kind, made by the provider factory.
template <typename Provider>
std::shared_ptr<Provider> NewProvider(PictureType type) {
    // The cast gives null for a missing provider and for one of another class alike, so both end
    // in the exception below, before any refresh starts.
    auto provider = std::dynamic_pointer_cast<Provider>(Pictures::PictureLoader::GetProvider(type));
    if (!provider) throw Platform::InvalidOperationException(QStringLiteral("No provider of that kind was made."));
    return provider;
}

// Runs one provider's refresh; the provider is disposed whatever happens.
template <typename Provider>
QCoro::Task<> RefreshAndDispose(std::shared_ptr<Provider> provider, QCoro::Task<> (Provider::*refresh)(QSizeF),
                                QSizeF size) {
    // The coroutine holds its own shared_ptr, so the provider outlives each suspension. Dispose
    // for the success case stands outside the try: if it throws, the handler does not dispose a
    // second time.
    try {
        auto run = ((*provider).*refresh)(size);
        co_await std::move(run);
    } catch (...) {
        provider->Dispose();
        throw;
    }
    provider->Dispose();
}

// Holds the refresh lock for as long as it lives.
class RefreshLock {
public:
    // Construction only names the semaphore; the wait happens in Take, which must be awaited
    // before any file work.
    RefreshLock() : semaphore_(QString::fromLatin1(CacheHelper::RefreshLockName)) {}
    ~RefreshLock() { semaphore_.Dispose(); }
    QCoro::Task<bool> Take() { return semaphore_.WaitOneAsync(); }

private:
    Core::Threading::SafeSemaphore semaphore_;
};

struct RefreshStep {
    ExceptionCode code;
    const char* cache;
    // Called twice, before and after the wait for the provider lock, so it must fetch the stored
    // picture anew each time and not return a captured one. Null skips the step.
    std::function<std::shared_ptr<IPicture>()> read;
    // Empty means the step has no condition beyond having a picture.
    std::function<bool()> condition;
    std::function<void(const std::shared_ptr<IPicture>&)> announce;
};

bool OptionIs(Data::Containers::ITargetSettingsContainer* c, PictureSourceOption a, PictureSourceOption b) {
    const auto option = c->SelectedOption();
    return option == a || option == b;
}

// Announces the picture itself with target None, then sends each target showing this source its
// own CurrentImage. With the background on Bing and the lock screen on Photo, a refreshed Bing
// picture raises two events: None and Background.
void AnnounceSource(const std::shared_ptr<IPicture>& picture, PictureSourceOption shown) {
    using Data::SettingsEvents;
    SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::None, picture);
    auto* background = Data::Settings::BackgroundSettingsContainer();
    if (background->SelectedOption() == shown)
        SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, background->CurrentImage());
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    if (lockscreen->SelectedOption() == shown)
        SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Lockscreen, lockscreen->CurrentImage());
}

// The picture's files are rewritten under its source's provider lock, taken
// after the refresh lock. A road may have replaced the picture while the step
// waited: what is refreshed is read again under the lock.
QCoro::Task<> RunStep(const RefreshStep& step) {
    try {
        auto picture = step.read();
        // Checked before the lock is made, so a step with nothing to do never waits for a
        // provider.
        if (picture && (!step.condition || step.condition())) {
            Providers::ProviderLock lock(picture->PictureType());
            auto take = lock.TakeAsync();
            co_await std::move(take);
            picture = step.read();
            // The lock was chosen by the first picture's type. If a Bing picture became a
            // Spotlight one during the wait, Bing's lock does not cover its files, so the step
            // ends without rewriting or announcing anything.
            if (picture && picture->PictureType() != lock.Type()) picture.reset();
            if (picture) {
                auto update = picture->UpdateCacheIfNeededAsync();
                co_await std::move(update);
                // Released before the announcement, so that code run by the event does not run
                // under the provider lock; the refresh lock is still held.
                lock.Release();
                step.announce(picture);
            }
        }
    } catch (...) {
        // The exception stops here, which lets the caller's loop go on to the next step.
        Core::StringProperties properties;
        properties.set(QStringLiteral("Cache"), QString::fromLatin1(step.cache));
        Core::Telemetry::TrackException(std::current_exception(), step.code, {}, &properties);
    }
}

} // namespace

void CacheHelper::SetDisplayReaderFactory(DisplayReaderFactory factory) {
    std::lock_guard lock(g_mutex);
    g_displayReader = std::move(factory);
}

QCoro::Task<> CacheHelper::DetectDisplaySizeChangeAsync() {
    auto* general = Data::Settings::GeneralSettingsContainer();
    if (!general->HasDynamicDisplayManagement()) co_return;
    const auto info = NewDisplayReader()->GetMainDisplayInfo();
    if (!info) co_return;
    const QSizeF size = info->Size;
    // The negated form also turns away NaN, which a plain `<= 0` test would let through.
    if (!(size.width() > 0) || !(size.height() > 0)) co_return;
    if (SameSize(size, general->DisplaySize())) co_return;
    general->SetDisplaySize(size);
    auto update = UpdateOptimalSizeAsync(size);
    co_await std::move(update);
}

QCoro::Task<> CacheHelper::UpdateOptimalSizeAsync(QSizeF displaySize) {
    // Declared first, so destroyed last: the lock spans all three refreshes, also when one of them
    // throws.
    RefreshLock lock;
    auto take = lock.Take();
    co_await std::move(take);

    // The archive's format follows the display size stored in the general
    // settings, which the callers have written already.
    auto* bingSettings = Data::Settings::BingSettingsContainer();
    const QSizeF bingSize =
        PictureProviderSettingsHelper::GetBingFormatFromKey(bingSettings->PictureQualityLevelKey()).Size();
    // The setting is written only when the size differs, but the provider's refresh below runs
    // either way.
    if (!SameSize(bingSize, bingSettings->OptimalPictureSize())) bingSettings->SetOptimalPictureSize(bingSize);
    auto bing = RefreshAndDispose(NewProvider<Providers::BingPictureProvider>(PictureType::Bing),
                                  &Providers::BingPictureProvider::UpdateLocalCacheAsync, bingSize);
    co_await std::move(bing);

    auto* spotlightSettings = Data::Settings::WinSpotlightSettingsContainer();
    const QSizeF spotlightSize = Providers::WinSpotlightPictureProvider::GetOptimalSize(displaySize);
    if (!SameSize(spotlightSize, spotlightSettings->OptimalPictureSize()))
        spotlightSettings->SetOptimalPictureSize(spotlightSize);
    auto spotlight =
        RefreshAndDispose(NewProvider<Providers::WinSpotlightPictureProvider>(PictureType::WindowsSpotlight),
                          &Providers::WinSpotlightPictureProvider::UpdateLocalCache, spotlightSize);
    co_await std::move(spotlight);

    // A static call with the unconverted display size: there is no provider object to dispose.
    auto local = Providers::LocalPictureProvider::UpdateLocalCacheAsync(displaySize);
    co_await std::move(local);
}

QCoro::Task<> CacheHelper::UpdateAppLocalCacheIfNeededAsync() {
    RefreshLock lock;
    auto take = lock.Take();
    co_await std::move(take);

    using Data::SettingsEvents;
    // These fetch the container at each call, so a step sees the settings as they are when it
    // runs.
    const auto background = [] { return Data::Settings::BackgroundSettingsContainer(); };
    const auto lockscreen = [] { return Data::Settings::LockscreenSettingsContainer(); };
    const auto announceTo = [](PersonalizationTarget target) {
        return [target](const std::shared_ptr<IPicture>& p) { SettingsEvents::ThrowPictureChangedEvent(target, p); };
    };
    // For each target, the One... step and the local step test different options: with the
    // background on Photo, CAC003 is skipped and CAC005 runs.
    const std::vector<RefreshStep> steps{
        {ExceptionCode::CAC001, "BingCurrentImage",
         [] { return Data::Settings::BingSettingsContainer()->CurrentImage(); }, nullptr,
         [](const std::shared_ptr<IPicture>& p) { AnnounceSource(p, PictureSourceOption::Bing); }},
        {ExceptionCode::CAC002, "WinSpotlightCurrentImage",
         [] { return Data::Settings::WinSpotlightSettingsContainer()->CurrentImage(); }, nullptr,
         [](const std::shared_ptr<IPicture>& p) { AnnounceSource(p, PictureSourceOption::WindowsSpotlight); }},
        {ExceptionCode::CAC003, "BackgroundCurrentImage", [=] { return background()->CurrentImage(); },
         [=] { return OptionIs(background(), PictureSourceOption::OneBing, PictureSourceOption::OneWindowsSpotlight); },
         announceTo(PersonalizationTarget::Background)},
        {ExceptionCode::CAC004, "LockScreenCurrentImage", [=] { return lockscreen()->CurrentImage(); },
         [=] { return OptionIs(lockscreen(), PictureSourceOption::OneBing, PictureSourceOption::OneWindowsSpotlight); },
         announceTo(PersonalizationTarget::Lockscreen)},
        {ExceptionCode::CAC005, "BackgroundCurrentLocalImage", [=] { return background()->CurrentLocalImage(); },
         [=] { return OptionIs(background(), PictureSourceOption::Photo, PictureSourceOption::Slideshow); },
         announceTo(PersonalizationTarget::Background)},
        {ExceptionCode::CAC006, "LockScreenCurrentLocalImage", [=] { return lockscreen()->CurrentLocalImage(); },
         [=] { return OptionIs(lockscreen(), PictureSourceOption::Photo, PictureSourceOption::Slideshow); },
         announceTo(PersonalizationTarget::Lockscreen)},
    };
    // RunStep keeps only a reference to its step, so each run is awaited while the vector is
    // alive.
    for (const RefreshStep& step : steps) {
        auto run = RunStep(step);
        co_await std::move(run);
    }
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
