#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"
#include "tasks/schedulers/SlideshowUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Changes the targets that show the slideshow of the user's folders.
class SlideshowBackgroundTask final : public BackgroundTaskBase {
public:
    explicit SlideshowBackgroundTask(std::unique_ptr<Schedulers::ISlideshowUpdateSchedulerClass> scheduler);

    bool IsRequiredDataMigration() const override { return true; }
    bool IsAlwaysRun() const override { return false; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 15; }
    bool IsAlwaysRunWhenUserPresent() const override { return true; }

protected:
    QCoro::Task<Enums::TaskExecutionStatus> ExecuteForDisplayResolutionChangeAsync(
        const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<Enums::TaskExecutionStatus> ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;

private:
    const std::unique_ptr<Schedulers::ISlideshowUpdateSchedulerClass> scheduler_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
