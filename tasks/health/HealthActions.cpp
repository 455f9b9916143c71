/*
 * Judges whether background picture updates can work: task access, folder rights, network and
 * energy saver, each answered as a health state, with NotApplicable when nothing in use depends on
 * it. The picture schedulers decide whether an online source counts as in use, and they also
 * supply the figures for the diagnostics. Steps that may change folders or task registrations
 * first take a RepairTurn, which waits on a chain of promises so that repairs run one at a time.
 * The read-only parts take no turn and may overlap with a repair.
 */
#include "tasks/health/HealthActions.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QtGlobal>
#include <mutex>

#include "core/Device/Device.h"
#include "core/Storage/FolderMap.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/BooleanText.h"
#include "platform/Power/PowerManager.h"
#include "tasks/Helpers/TasksHelper.h"
#include "tasks/Internal/PreInstalledBackgroundTask.h"
#include "tasks/schedulers/PictureUpdateScheduler.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tasks/schedulers/SlideshowUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Tasks::Health {

using Core::DiagnosticData;
using Core::DiagnosticGroup;
using Core::HealthStateCheckResult;
using Core::Health::HealthState;
using Core::Health::HealthSubStates;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;

namespace {

// In use is wider than shown on a target: an alert, the app tile or auto-save alone is enough for
// the scheduler to say yes.
bool IsOnlineSourceInUse(PictureType type) { return Schedulers::PictureUpdateScheduler(type).IsSyncRequired(); }

bool IsAnyOnlineSourceInUse() {
    return IsOnlineSourceInUse(PictureType::Bing) || IsOnlineSourceInUse(PictureType::WindowsSpotlight);
}

// Looks only at the selected option of each target; unlike the online sources, it does not ask
// whether the desktop shows that target.
bool IsSlideshowInUse() {
    return Data::Settings::BackgroundSettingsContainer()->SelectedOption() == PictureSourceOption::Slideshow ||
           Data::Settings::LockscreenSettingsContainer()->SelectedOption() == PictureSourceOption::Slideshow;
}

// The checks run side by side, and two of them may change settings (the
// default auto-save folder, every task registration). Those changes go one
// after the other, each after the checks before it have read what they need.
class RepairQueue {
public:
    // Resolves once every earlier holder has left; Leave() lets the next one in.
    QFuture<void> Enter(std::shared_ptr<QPromise<void>>& mine) {
        // The lock covers only the swap of the tail, never the waiting. With arrivals A, B and C,
        // A gets the ready future, B gets A's and C gets B's, so they run in order of arrival. A
        // holder must not enter again before leaving: it would wait on its own unfinished promise
        // for ever.
        std::lock_guard lock(mutex_);
        mine = std::make_shared<QPromise<void>>();
        // The promise is started before its future becomes the tail, so the next arrival finds a
        // running future to wait on.
        mine->start();
        QFuture<void> previous = tail_;
        tail_ = mine->future();
        return previous;
    }
    // Finishing the promise completes the future that the next arrival was handed, which is what
    // lets it go on.
    static void Leave(const std::shared_ptr<QPromise<void>>& mine) { mine->finish(); }

private:
    std::mutex mutex_;
    // Starts out finished, so that the first arrival has nothing to wait for.
    QFuture<void> tail_ = QtFuture::makeReadyFuture();
};

RepairQueue& Repairs() {
    // One queue for the whole process: checks started separately must share the same tail to
    // exclude each other. Its initialisation is thread-safe by the language's rule for local
    // statics.
    static RepairQueue queue;
    return queue;
}

// Holds the queue for the life of one repair, released on every way out.
struct RepairTurn {
    std::shared_ptr<QPromise<void>> mine;
    // A turn that never entered the queue holds a null promise and has nothing to release.
    ~RepairTurn() {
        if (mine) RepairQueue::Leave(mine);
    }
};

// Gives the source a default auto-save folder when it has none, and tells whether a folder came
// back. It waits for its turn in the repair queue, so the caller must not already hold one.
QCoro::Task<bool> ProvideDefaultAutosaveFolderAsync(PictureType type) {
    Data::Containers::IOnlineSourceSettingsContainer* settings = nullptr;
    if (type == PictureType::Bing) settings = Data::Settings::BingSettingsContainer();
    else if (type == PictureType::WindowsSpotlight) settings = Data::Settings::WinSpotlightSettingsContainer();
    // A type without online settings, such as Local, has no folder to provide and does not join
    // the queue.
    if (!settings) co_return false;

    // Declared before the wait, so that an exception while waiting or while creating the folder
    // still destroys the turn and lets the next repair in.
    RepairTurn turn;
    QFuture<void> before = Repairs().Enter(turn.mine);
    co_await before;
    auto provide = settings->InitializeAutosaveDirectoryIfEmptyAsync(false);
    auto folder = co_await std::move(provide);
    // A null folder means none could be provided, and the access check that asked then fails.
    co_return folder != nullptr;
}

// Minutes as the diagnostics show them: one text whatever the locale (no
// digit grouping, a point for decimals), and the never value by name.
QString MinutesText(double minutes) {
    if (Schedulers::IsNever(minutes)) return QStringLiteral("Never");
    // Seventeen significant digits are enough to read back exactly the same double, so 90.5 stays
    // "90.5" while 0.1 becomes "0.10000000000000001". Only a positive exponent gets the capital E;
    // one such as "e-05" is left as it is.
    return QString::number(minutes, 'g', 17).replace(QStringLiteral("e+"), QStringLiteral("E+"));
}

// Each figure is a separate question to the scheduler, which reads the clock and settings anew, so
// the values of one group may lie a moment apart and the sync delta need not match its parts to
// the last digit.
DiagnosticGroup OnlineSourceGroup(PictureType type) {
    Schedulers::PictureUpdateScheduler scheduler(type);
    DiagnosticGroup group;
    group.insert(QStringLiteral("IsSyncRequired"), Platform::BooleanText(scheduler.IsSyncRequired()));
    group.insert(QStringLiteral("DeltaOfNextSync"), MinutesText(scheduler.DeltaOfNextSync()));
    group.insert(QStringLiteral("DeltaOfNextAlert"), MinutesText(scheduler.DeltaOfNextAlert()));
    group.insert(QStringLiteral("DeltaOfNextPicture"), MinutesText(scheduler.DeltaOfNextPicture()));
    group.insert(QStringLiteral("DeltaOfNextBackgroundChange"), MinutesText(scheduler.DeltaOfNextBackgroundChange()));
    group.insert(QStringLiteral("DeltaOfNextLockscreenChange"), MinutesText(scheduler.DeltaOfNextLockscreenChange()));
    return group;
}

} // namespace

// Tries the entry as stored, and only then the fallback. The entry is taken by value because the
// coroutine outlives the call expression and needs its own copy across the waits.
QCoro::Task<bool> HealthActions::CheckingUserRightsAsync(Data::Containers::FolderMapEntry entry,
                                                         std::optional<PictureType> type) {
    try {
        // An entry without a path is passed on as an empty string, with the key left to identify
        // the folder.
        auto check =
            Core::Helpers::StorageHelper::CheckingUserRightsAsync(entry.first, entry.second.value_or(QString()));
        if (co_await std::move(check)) co_return true;
        // The fallback needs a source type and an entry with an empty key or one that starts with
        // the path prefix. Any other key fails at once, so the folder it names is not replaced by
        // the default one.
        if (type && (entry.first.isEmpty() || entry.first.startsWith(Core::Storage::PathKeyPrefix))) {
            auto provide = ProvideDefaultAutosaveFolderAsync(*type);
            // Awaited inside the try block, so that an exception from creating the default folder
            // also ends as no access.
            co_return co_await std::move(provide);
        }
    } catch (...) {
        // No access, whatever the reason.
    }
    co_return false;
}

// Stops at the first folder that fails and is not forgiven; an empty map passes. The map is held
// by value, so the references in the loop stay valid while each check is awaited.
QCoro::Task<bool> HealthActions::CheckingUserRightsAsync(Data::Containers::FolderMap folders, bool forgivePathless) {
    for (const auto& [key, path] : folders) {
        // No type is passed, so a folder of this list never triggers the default auto-save
        // fallback and the check changes no settings.
        auto check = CheckingUserRightsAsync(Data::Containers::FolderMapEntry{key, path}, std::nullopt);
        if (co_await std::move(check)) continue;
        // A missing path, an empty one and one of blanks only all count as pathless. A path entry
        // with real text that cannot be opened still fails, even with the flag.
        const bool pathless = !path || path->trimmed().isEmpty();
        if (forgivePathless && key.startsWith(Core::Storage::PathKeyPrefix) && pathless) continue;
        co_return false;
    }
    co_return true;
}

QCoro::Task<HealthStateCheckResult> HealthActions::ValidateBackgroundTasksAsync(bool force) {
    // With no online source and no slideshow in use, no background task is needed, so neither
    // access nor registrations are looked at.
    if (!IsAnyOnlineSourceInUse() && !IsSlideshowInUse())
        co_return HealthStateCheckResult{HealthState::NotApplicable, std::nullopt};
    auto access = Helpers::TasksHelper::HasAccessAsync();
    // Access and rendering support are settled before the repair: when either is missing the
    // answer is Bad and the registrations stay untouched, even when forced.
    if (!co_await std::move(access)) co_return HealthStateCheckResult{HealthState::Bad, std::nullopt};
    if (!Helpers::TasksHelper::IsXamlRenderingSupported())
        co_return HealthStateCheckResult{HealthState::Bad, std::nullopt};
    // Only a forced check registers the tasks again. The turn lives in this block, so the queue is
    // released before the result is returned.
    if (force) {
        RepairTurn turn;
        QFuture<void> before = Repairs().Enter(turn.mine);
        co_await before;
        auto repair = Internal::PreInstalledBackgroundTask::InitializeAllTasksAsyncHelper(true);
        co_await repair;
    }
    co_return HealthStateCheckResult{HealthState::Good, std::nullopt};
}

QCoro::Task<HealthStateCheckResult> HealthActions::ValidateFileSystemAccessAsync() {
    auto* bing = Data::Settings::BingSettingsContainer();
    auto* spotlight = Data::Settings::WinSpotlightSettingsContainer();
    const bool bingAutoSave = bing->IsAutoSaveImage();
    const bool spotlightAutoSave = spotlight->IsAutoSaveImage();
    if (!bingAutoSave && !spotlightAutoSave) co_return HealthStateCheckResult{HealthState::NotApplicable, std::nullopt};

    // One shared result for every failure: the state says that some folder failed, not which one.
    const HealthStateCheckResult bad{HealthState::Bad, std::nullopt};
    if (bingAutoSave) {
        // Passing the type allows the fallback, so this check may give the source a new default
        // folder and still count as good.
        auto check = CheckingUserRightsAsync(bing->AutoSaveImagesDirectory(), PictureType::Bing);
        if (!co_await std::move(check)) co_return bad;
    }
    if (spotlightAutoSave) {
        auto check = CheckingUserRightsAsync(spotlight->AutoSaveImagesDirectory(), PictureType::WindowsSpotlight);
        if (!co_await std::move(check)) co_return bad;
    }
    auto* background = Data::Settings::BackgroundSettingsContainer();
    if (background->SelectedOption() == PictureSourceOption::Slideshow) {
        // Slideshow folders are checked only while the target uses them. The flag lets path
        // entries without a path through.
        auto check = CheckingUserRightsAsync(background->SlideshowActiveDirectories(), true);
        if (!co_await std::move(check)) co_return bad;
    }
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    if (lockscreen->SelectedOption() == PictureSourceOption::Slideshow) {
        auto check = CheckingUserRightsAsync(lockscreen->SlideshowActiveDirectories(), true);
        if (!co_await std::move(check)) co_return bad;
    }
    co_return HealthStateCheckResult{HealthState::Good, std::nullopt};
}

// Combines the device's connection with the reachability of each source in use. When forced with
// no source in use, only the connection counts and the sub-states stay empty.
QCoro::Task<HealthStateCheckResult> HealthActions::ValidateNetworkConnectionAsync(bool force) {
    // Both answers are taken once, before any waiting, so the early exit and the loop below agree
    // even if the settings change meanwhile.
    const bool bingInUse = IsOnlineSourceInUse(PictureType::Bing);
    const bool spotlightInUse = IsOnlineSourceInUse(PictureType::WindowsSpotlight);
    if (!bingInUse && !spotlightInUse && !force)
        co_return HealthStateCheckResult{HealthState::NotApplicable, std::nullopt};

    // Bad unless shown otherwise: a network that meets the default constraint is Good, and a
    // limited one is only a Warning.
    HealthState state = HealthState::Bad;
    if (Core::Device::IsNetworkAvailable(Core::Enums::NetworkConstraint::Default)) state = HealthState::Good;
    else if (Core::Device::HasLimitedNetwork() || Core::Device::HasLimitedCellularNetwork())
        state = HealthState::Warning;

    HealthSubStates subStates;
    const std::pair<PictureType, QString> sources[] = {
        {PictureType::Bing, QStringLiteral("SourceItem_Bing")},
        {PictureType::WindowsSpotlight, QStringLiteral("SourceItem_WinSpotlight")}};
    for (const auto& [type, name] : sources) {
        // A source not in use is neither contacted nor listed, so its absence from the sub-states
        // does not mean a failure.
        if (!(type == PictureType::Bing ? bingInUse : spotlightInUse)) continue;
        auto provider = Imaging::Pictures::PictureLoader::GetProvider(type);
        auto availability = provider->CheckAvailabilityAsync();
        const bool reachable = co_await std::move(availability);
        subStates.insert(name, reachable ? HealthState::Good : HealthState::Bad);
        // An unreachable source lowers the whole result, but a reachable one never raises it. On a
        // limited network with Bing reachable the state stays Warning; if Spotlight then fails it
        // becomes Bad, with Bing still listed as Good.
        if (!reachable) state = HealthState::Bad;
    }
    co_return HealthStateCheckResult{state, subStates};
}

HealthStateCheckResult HealthActions::ValidateBatterySaver() {
    if (!IsAnyOnlineSourceInUse() && !IsSlideshowInUse()) return {HealthState::NotApplicable, std::nullopt};
    const Platform::Power::PowerState power = Platform::Power::PowerManager::Read();
    // A device without a battery gets NotApplicable, whatever the energy saver status says.
    if (power.Battery == Platform::Power::BatteryStatus::NotPresent) return {HealthState::NotApplicable, std::nullopt};
    // Only a status of On is Bad; every other value counts as Good.
    return {power.EnergySaver == Platform::Power::EnergySaverStatus::On ? HealthState::Bad : HealthState::Good,
            std::nullopt};
}

// Builds three groups, the two online sources and the slideshow, and always returns a filled
// value.
std::optional<DiagnosticData> HealthActions::GetSchedulersDiagnosticData() {
    DiagnosticData data;
    data.insert(QStringLiteral("Bing"), OnlineSourceGroup(PictureType::Bing));
    data.insert(QStringLiteral("Windows Spotlight"), OnlineSourceGroup(PictureType::WindowsSpotlight));

    Schedulers::SlideshowUpdateScheduler slideshow;
    DiagnosticGroup group;
    // The target's name completes the key, giving "IsSyncRequired_Background" and
    // "IsSyncRequired_Lockscreen"; the two loops below build their keys the same way.
    for (auto [name, target] : {std::pair{"Background", PersonalizationTarget::Background},
                                std::pair{"Lockscreen", PersonalizationTarget::Lockscreen}})
        group.insert(QStringLiteral("IsSyncRequired_") + name, Platform::BooleanText(slideshow.IsSyncRequired(target)));
    for (auto [name, target] : {std::pair{"Background", PersonalizationTarget::Background},
                                std::pair{"Lockscreen", PersonalizationTarget::Lockscreen}})
        group.insert(QStringLiteral("UseUserPresentEvent_") + name,
                     Platform::BooleanText(slideshow.IsUseUserPresentEvent(target)));
    for (auto [name, target] : {std::pair{"Background", PersonalizationTarget::Background},
                                std::pair{"Lockscreen", PersonalizationTarget::Lockscreen}})
        group.insert(QStringLiteral("UseStartupEvent_") + name,
                     Platform::BooleanText(slideshow.IsStartupEvent(target)));
    group.insert(QStringLiteral("DeltaOfNextSync"), MinutesText(slideshow.DeltaOfNextSync()));
    group.insert(QStringLiteral("DeltaOfNextBackgroundChange"), MinutesText(slideshow.DeltaOfNextBackgroundChange()));
    group.insert(QStringLiteral("DeltaOfNextLockscreenChange"), MinutesText(slideshow.DeltaOfNextLockscreenChange()));
    data.insert(QStringLiteral("Slideshow"), group);
    return data;
}

} // namespace Quorvel::BrightmereApp::Tasks::Health
