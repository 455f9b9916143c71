#pragma once
#include <memory>

#include "data/Pictures/IPicture.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Pictures/PictureEnums.h"
#include "tasks/Internal/BackgroundTaskBase.h"
#include "tasks/schedulers/PictureUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Brings the daily pictures of the archive and of Windows Spotlight to the
// targets: for each source in use the current picture (fetched when the
// stored one ran out), its notification when the alert is due, the tiles, the
// desktop background and then the lock screen, and the auto-save copy.
class PicturesSyncBackgroundTask final : public BackgroundTaskBase {
public:
    // The schedulers of both sources over the program's settings and the system clock.
    PicturesSyncBackgroundTask();
    PicturesSyncBackgroundTask(std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> bingScheduler,
                               std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> winSpotlightScheduler);

    bool IsRequiredDataMigration() const override { return true; }
    bool IsAlwaysRun() const override { return false; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 15; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

    // The scheduler of an online source; any other type is a NotSupportedException.
    const Schedulers::IPictureUpdateSchedulerClass& GetScheduler(Data::Pictures::PictureType pictureType) const;

    // The work of a run (the trigger details are not used): both sources one
    // after the other. Skipped when neither had anything to do.
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    // The forced sync of one online source; Failed for another type.
    QCoro::Task<Enums::TaskExecutionStatus> ExecuteAsync(Data::Pictures::PictureType pictureType);
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;

    // Keeps the three system-trigger registrations and the time trigger in
    // step with the two schedules.
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;

    // What one source's sync came to. A source left alone (not in use, or no
    // network and nothing forced) counts as Succeeded for the combination and
    // says that it was skipped.
    struct SourceSyncResult {
        Enums::ActionExecutionStatus Status = Enums::ActionExecutionStatus::Failed;
    };
    QCoro::Task<SourceSyncResult> ExecutePictureSyncAsync(Data::Pictures::PictureType pictureType, bool force);

    // The four steps of a source; each reports its own failure and answers false.
    bool ThrowToastNotification(const std::shared_ptr<Data::Pictures::IPicture>& picture);
    bool UpdateAppTileWithDailyBingImage(const std::shared_ptr<Data::Pictures::IPicture>& picture);
    QCoro::Task<bool> SyncUserProfileAsync(std::shared_ptr<Data::Pictures::IPictureProvider> provider,
                                           std::shared_ptr<Data::Pictures::IPicture> picture, bool force);
    QCoro::Task<bool> CopyDailyPictureInLocalStorageAsync(std::shared_ptr<Data::Pictures::IPicture> picture);

private:
    const std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> bingScheduler_;
    const std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> winSpotlightScheduler_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
