#pragma once
#include <memory>

#include "data/Enums/DataEnums.h"
#include "tasks/Internal/BackgroundTaskBase.h"
#include "tasks/schedulers/SlideshowUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Changes the targets that show the slideshow of the user's folders: by its
// periodic time trigger, when the user becomes present or a session connects
// (for the UserPresent timing), and at once when the program asks.
class SlideshowBackgroundTask final : public BackgroundTaskBase {
public:
    // Over the program's settings, the system clock and uptime.
    SlideshowBackgroundTask();
    explicit SlideshowBackgroundTask(std::unique_ptr<Schedulers::SlideshowUpdateScheduler> scheduler);

    bool IsRequiredDataMigration() const override { return true; }
    bool IsAlwaysRun() const override { return false; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 15; }
    bool IsAlwaysRunWhenUserPresent() const override { return true; }

    // The work of a run (the trigger details are not used): Succeeded when
    // no target shows the slideshow or both steps succeeded.
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    // The program's step of one target; false for a target other than the
    // background or the lock screen, and on any failure.
    QCoro::Task<bool> ExecuteAsync(Data::Enums::PersonalizationTarget target, bool force);
    // The step of one target: true when it needs no change or took its next picture.
    QCoro::Task<bool> SyncAsync(Data::Enums::PersonalizationTarget target, bool force);

    // Keeps the three registrations in step with the settings.
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;

    const Schedulers::SlideshowUpdateScheduler& Scheduler() const { return *scheduler_; }

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;

private:
    const std::unique_ptr<Schedulers::SlideshowUpdateScheduler> scheduler_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
