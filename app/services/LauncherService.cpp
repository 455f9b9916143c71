/*
 * Carries the program's start past the data migration and reacts to later changes of the
 * application data. InitializeApp measures the display, starts the migration and returns;
 * DataMigrationComplete awaits it, dismisses the splash screen and marks the data ready. After a
 * success it also subscribes to data changes and starts PostInitializeSteps, while
 * RoamingDataChangedAsync handles the changes that follow. The heavy work goes through the
 * functions in Actions(), so it can be replaced in one place.
 */
#include "app/services/LauncherService.h"

#include <QLoggingCategory>

#include "app/services/CurrentApp.h"
#include "app/services/NavigationService.h"
#include "core/Device/Device.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "data/migration/DataMigrationEngine.h"
#include "imaging/helpers/CacheHelper.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/System/SystemSettingsManager.h"
#include "tasks/EntryClasses.h"

Q_LOGGING_CATEGORY(lcStartup, "brightmere.app.startup", QtInfoMsg)

namespace Quorvel::BrightmereApp::Services {

using Core::Enums::ExceptionCode;
using Core::Threading::FireAndForget;
using Data::Settings;
using Data::Pictures::PictureSourceOption;

namespace {
const QString kRefreshPreview = QStringLiteral("REFRESHPREVIEW");

// Both sides have to be above zero: 1920 × 0 counts as no size at all.
bool Positive(const QSizeF& size) { return size.width() > 0 && size.height() > 0; }
// Compares exactly, where QSizeF's own == is a fuzzy comparison.
bool SameSize(const QSizeF& a, const QSizeF& b) { return a.width() == b.width() && a.height() == b.height(); }

IRootFrame* RootFrame() {
    NavigationService* navigation = CurrentApp::Navigation();
    return navigation ? navigation->RootFrame() : nullptr;
}

// Made once and kept for the life of the process (made again only for
// application data opened anew, as tests do).
void ListenToDataChanges() {
    static Platform::Event<>::Subscription subscription;
    static Platform::AppData::ApplicationData* listened = nullptr;
    auto& data = Platform::AppData::ApplicationData::Current();
    // Repeated calls for the same data object keep the subscription they have, so one change does
    // not start the handler twice.
    if (listened == &data && subscription.Active()) return;
    listened = &data;
    subscription = data.DataChanged().Subscribe([] {
        // The data object's address serves as a non-null sender; with two nulls the handler would
        // return at once.
        FireAndForget(LauncherService::RoamingDataChangedAsync(&Platform::AppData::ApplicationData::Current(), nullptr),
                      ExceptionCode::BBT008, QStringLiteral("LauncherService.RoamingDataChangedAsync"));
    });
}
} // namespace

LauncherService::Seam LauncherService::RealActions() {
    Seam s;
    s.MigrateAsync = [] { return Data::DataMigration::DataMigrationEngine::MigrateAsync(); };
    s.MainDisplaySize = []() -> std::optional<QSizeF> {
        Settings_HandlerNt::SystemSettingsManager manager;
        const auto info = manager.GetMainDisplayInfo();
        // No value, unlike a size of 0 × 0, makes the caller fall back to the size the UI reports.
        if (!info) return std::nullopt;
        return info->Size;
    };
    s.DisplaySizeFromUI = [] {
        return Core::Device::DisplaySizeFromUIAction ? Core::Device::DisplaySizeFromUIAction() : QSizeF(0, 0);
    };
    s.UpdateAppLocalCacheIfNeededAsync = [] { return Imaging::Helpers::CacheHelper::UpdateAppLocalCacheIfNeededAsync(); };
    s.RunSlideshowOnceAsync = [] { return Tasks::SlideshowBackgroundTask::ExecuteAsync(); };
    s.InitializeAllTasksAsync = [](bool force) { return Tasks::PreInstalledBackgroundTask::InitializeAllTasksAsync(force); };
    s.SyncPicturesAsync = [] { return Tasks::PicturesSyncBackgroundTask::ExecuteAsync(); };
    s.ShowMessageAsync = [](const QString& title, const QString& message) {
        return Core::Helpers::UIHelper::ShowMessageAsync(title, message);
    };
    return s;
}

LauncherService::Seam& LauncherService::Actions() {
    // One set of actions for the process, handed out by reference: a function assigned to it is
    // used by the calls that follow.
    static Seam seam = RealActions();
    return seam;
}

void LauncherService::InitializeApp() {
    // Whatever the migration's outcome, the display it runs on is known.
    const DisplayResolution resolution = UpdateDisplayResolutionIfRequired();
    // Started here, awaited by the continuation only: activation goes on.
    QCoro::Task<> migration = Actions().MigrateAsync();
    FireAndForget(DataMigrationComplete(std::move(migration), resolution), ExceptionCode::DME004,
                  QStringLiteral("LauncherService.DataMigrationComplete"));
}

LauncherService::DisplayResolution LauncherService::UpdateDisplayResolutionIfRequired() {
    auto* general = Settings::GeneralSettingsContainer();
    std::optional<QSizeF> measured;
    // The system is asked only when the settings allow dynamic display management; otherwise, or
    // when it has no answer, the UI's size is used.
    if (general->HasDynamicDisplayManagement()) measured = Actions().MainDisplaySize();
    if (!measured) measured = Actions().DisplaySizeFromUI();
    DisplayResolution result{false, *measured};
    // An unknown size never overwrites the stored one. With 1920 × 1080 stored, a measured 2560 ×
    // 1440 is saved and reported as changed, while 0 × 0 leaves the store alone and Changed false.
    if (Positive(result.Size) && !SameSize(result.Size, general->DisplaySize())) {
        result.Changed = true;
        general->SetDisplaySize(result.Size);
    }
    return result;
}

// Both parameters are taken by value because the coroutine can outlive InitializeApp, which does
// not wait for it.
QCoro::Task<> LauncherService::DataMigrationComplete(QCoro::Task<> migration, DisplayResolution resolution) {
    // The failure is carried out of the handler in a flag because C++ does not allow co_await
    // inside a catch block, and the failure path awaits a message.
    bool failed = false;
    try {
        co_await std::move(migration);
    } catch (...) {
        // The migration reported its own failure.
        failed = true;
    }
    NavigationService* navigation = CurrentApp::Navigation();
    // This path returns before the subscription and PostInitializeSteps, so no picture or task
    // work runs on data that was not migrated.
    if (failed) {
        qCWarning(lcStartup) << "the data migration failed: the window goes on without the settings' work";
        // No endless splash: the window shows what works without the data.
        if (IRootFrame* frame = RootFrame()) frame->DismissSplashScreen();
        if (navigation) navigation->SetIsDataReady(true);
        // A store that cannot be written converts nothing; the window has said so already.
        auto& data = Platform::AppData::ApplicationData::Current();
        if (data.LocalSettings().IsReadOnly() || data.RoamingSettings().IsReadOnly()) co_return;
        using Core::Resources::LocalizedStrings;
        auto show = Actions().ShowMessageAsync(LocalizedStrings::Get(QStringLiteral("DataMigrationFailed/Title")),
                                               LocalizedStrings::Get(QStringLiteral("DataMigrationFailed/Message")));
        co_await std::move(show);
        co_return;
    }
    if (IRootFrame* frame = RootFrame()) frame->DismissSplashScreen();
    if (navigation) navigation->SetIsDataReady(true);
    // Subscribed only after a successful migration, so changes raised while it runs do not start a
    // picture sync.
    ListenToDataChanges();
    // The stored picture sizes are compared too, because they can be out of step with an unchanged
    // display. A size of 0 × 0 tells PostInitializeSteps that nothing changed.
    const bool changed = resolution.Changed || NeedsNewPictureSizes(resolution.Size);
    FireAndForget(PostInitializeSteps(changed ? resolution.Size : QSizeF(0, 0)), ExceptionCode::PBT001,
                  QStringLiteral("LauncherService.PostInitializeSteps"));
}

bool LauncherService::NeedsNewPictureSizes(const QSizeF& size) {
    // Nothing to compare with when no screen told its size.
    if (!Positive(size)) return false;
    // Works out the picture sizes that suit this display and compares them with the stored ones; a
    // difference in either provider is enough.
    auto* bing = Settings::BingSettingsContainer();
    const auto format = Imaging::Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(
        bing->PictureQualityLevelKey(), size);
    if (!SameSize(bing->OptimalPictureSize(), format.Size())) return true;
    return !SameSize(Settings::WinSpotlightSettingsContainer()->OptimalPictureSize(),
                     Imaging::Providers::WinSpotlightPictureProvider::GetOptimalSize(size));
}

QCoro::Task<> LauncherService::PostInitializeSteps(QSizeF size) {
    // Either the size change is announced or the local cache is refreshed, not both.
    if (Positive(size)) {
        Data::SettingsEvents::ThrowDisplaySizeChangedEvent(size);
    } else {
        auto refresh = Actions().UpdateAppLocalCacheIfNeededAsync();
        co_await std::move(refresh);
    }
    auto* background = Settings::BackgroundSettingsContainer();
    auto* lockscreen = Settings::LockscreenSettingsContainer();
    const bool slideshowWithoutPicture =
        (background->SelectedOption() == PictureSourceOption::Slideshow && !background->CurrentLocalImage()) ||
        (lockscreen->SelectedOption() == PictureSourceOption::Slideshow && !lockscreen->CurrentLocalImage());
    // A slideshow that is selected but has no current picture is run once now, so that the
    // background or lock screen need not wait for the task's next run.
    if (slideshowWithoutPicture) {
        auto slideshow = Actions().RunSlideshowOnceAsync();
        co_await std::move(slideshow);
    }
    // Comes last and is reached only if the awaits before it did not throw.
    auto tasks = Actions().InitializeAllTasksAsync(false);
    co_await std::move(tasks);
}

QCoro::Task<> LauncherService::RoamingDataChangedAsync(const void* sender, const void* args) {
    // The pointers are only tested for null, never read; one of them is enough to go on.
    if (!sender && !args) co_return;
    auto* general = Settings::GeneralSettingsContainer();
    const std::optional<QString> marker = general->DataFromBackground();
    // A missing or blank marker means the change did not come from a background task here, so the
    // full sync runs; any other text skips it.
    if (!marker || marker->trimmed().isEmpty()) {
        // A change that came by roaming.
        auto sync = Actions().SyncPicturesAsync();
        co_await std::move(sync);
        // The sync is awaited first, so the caches are updated for the pictures selected after it.
        // A target without a local picture is passed over. The casts give both containers the one
        // element type the list needs.
        for (Data::Containers::ITargetSettingsContainer* target :
             {static_cast<Data::Containers::ITargetSettingsContainer*>(Settings::BackgroundSettingsContainer()),
              static_cast<Data::Containers::ITargetSettingsContainer*>(Settings::LockscreenSettingsContainer())}) {
            if (auto picture = target->CurrentLocalImage()) {
                auto update = picture->UpdateCacheIfNeededAsync(true, false, false);
                co_await std::move(update);
            }
        }
        auto tasks = Actions().InitializeAllTasksAsync(false);
        co_await std::move(tasks);
        co_return;
    }
    // A background task of this device wrote the marker.
    general->SetDataFromBackground(std::nullopt);
    // The marker has been cleared by now whatever it said, so the next change is not mistaken for
    // this one. Case does not matter: "RefreshPreview" raises the event too, and another text does
    // nothing more.
    if (marker->toUpper() == kRefreshPreview) Data::SettingsEvents::ThrowPicturePreviewChangedEvent(true);
}

} // namespace Quorvel::BrightmereApp::Services
