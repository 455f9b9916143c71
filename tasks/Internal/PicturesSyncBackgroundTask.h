#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"
#include "tasks/schedulers/PictureUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Brings the daily pictures of the archive and of Windows Spotlight to the targets.
class PicturesSyncBackgroundTask final : public BackgroundTaskBase {
public:
    PicturesSyncBackgroundTask(std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> bingScheduler,
                               std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> winSpotlightScheduler);

    bool IsRequiredDataMigration() const override { return true; }
    bool IsAlwaysRun() const override { return false; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 15; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;

private:
    const std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> bingScheduler_;
    const std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> winSpotlightScheduler_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
