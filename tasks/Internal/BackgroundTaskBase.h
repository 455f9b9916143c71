#pragma once
#include <QCoroTask>
#include <QString>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

#include "core/Enums/ExceptionCode.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Settings/ITasksSettingsContainer.h"
#include "platform/SettingsValue.h"
#include "platform/Tasks/BackgroundTaskInstance.h"
#include "tasks/ABackgroundTask.h"
#include "tasks/Enums/TaskEnums.h"
#include "tasks/Internal/Stopwatch.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// The one road of every background run: take the deferral, decide from the
// class's rules and its record whether to run in full, only check the display
// resolution, or skip; migrate the data first when the class needs it; do the
// work; record the outcome; send the ".Run" event named after the
// registration; register the triggers again; flush the reports; release the
// deferral. A cancellation is recorded on the same record. The run and its
// cancellation may come on different threads: the record, the stopwatch and
// the deferral are shared under one lock, and the deferral completes once.
class BackgroundTaskBase : public std::enable_shared_from_this<BackgroundTaskBase> {
public:
    using Instance = Platform::Tasks::BackgroundTaskInstance;
    using Record = std::optional<Platform::CompositeValue>;

    virtual ~BackgroundTaskBase();
    BackgroundTaskBase(const BackgroundTaskBase&) = delete;
    BackgroundTaskBase& operator=(const BackgroundTaskBase&) = delete;

    // The class's simple name, and the public class's full name.
    const QString& Name() const { return name_; }
    QString EntryPoint() const;

    // The record: read from the store on the first use of this object, a new
    // one when there is none or it cannot be read (that repair is reported),
    // then kept. Use it under RecordLock when a run may be going on.
    ABackgroundTask& TaskSettings();
    // Stores the record; a failure is reported and goes no further.
    void SaveTaskSettings();
    std::recursive_mutex& RecordLock() const { return mutex_; }
    bool IsSystemStateTriggeredTask() const { return systemStateTriggered_; }

    // Starts the road and returns; the run goes on under its deferral.
    void Run(std::shared_ptr<Instance> taskInstance);
    // The handler of the instance's cancellation; returns at once as well.
    void OnCanceled(std::shared_ptr<Instance> sender, Platform::Tasks::BackgroundTaskCancellationReason reason);
    Enums::ActionToExecute GetActionAllowedToRun(const QString& registrationName);
    QCoro::Task<Enums::TaskExecutionStatus> ExecuteTaskAsync(std::shared_ptr<Instance> taskInstance,
                                                             Enums::ActionToExecute actionToExecute);

    // Re-registration: by the road (failures reported with BTB005), by the
    // program after a change (BTB007), forced (BTB008); none fails its caller.
    QCoro::Task<> UpdateNextRunInternalAsync();
    QCoro::Task<> InitializeAsync();
    QCoro::Task<> ForceInitializeAsync();
    void Initialize();

    // How this object's run ended: Running until it has, Cancelled when the
    // cancellation came first.
    Enums::TaskExecutionStatus Outcome() const { return outcome_; }

    // The task's work. Called through the road, or directly by a task that
    // runs another one's work (no run decision, no record of that one).
    virtual QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) = 0;

    // The class's run rules.
    virtual bool IsRequiredDataMigration() const = 0;
    virtual bool IsAlwaysRun() const = 0;
    virtual std::int32_t MinimalDelayInMinutesBetweenRuns() const = 0;
    virtual bool IsAlwaysRunWhenUserPresent() const = 0;

protected:
    // Where a class keeps its record: a property of the "TasksSettings" container.
    struct RecordSlot {
        Record (Data::Containers::ITasksSettingsContainer::*get)();
        void (Data::Containers::ITasksSettingsContainer::*set)(const Record&);
    };

    // The re-registration steps the scheduled classes share.
    // Removes the system-trigger registrations of the suffixes and the main
    // one, none cancelling a running instance; the record is saved when the
    // main one was there.
    void WithdrawRegistrations(std::initializer_list<QString> suffixes);
    // Whether the triggers may be registered: always in task mode, else when
    // the program may work in the background.
    static QCoro::Task<bool> MayRegisterAsync(bool taskMode);
    // Registers the periodic time trigger anew when the record says the
    // interval (minutes, at least 15) calls for it, and records its period
    // and when it was registered.
    void RegisterTimeTriggerIfRequired(double interval, std::optional<Platform::Tasks::SystemCondition> condition,
                                       bool force);
    // The display-size check of the scheduled classes: Succeeded, or Failed
    // with the failure reported under the class's code.
    static QCoro::Task<Enums::TaskExecutionStatus> DetectDisplaySizeChangeAsync(Core::Enums::ExceptionCode failureCode);
    // A target set to one of the class's sources that the desktop does not
    // show (GNOME's lock screen): the runs leave it out; this says so, once
    // per target and program version ("TargetNotShown").
    static void ReportTargetsNotShown(std::initializer_list<Data::Pictures::PictureSourceOption> served);

    // Performs the one-time start-up of the process on its first object; a
    // failure there fails the constructor and leaves it to the next object.
    BackgroundTaskBase(QString name, std::optional<RecordSlot> slot);

    // The class's record value, from its slot of the "TasksSettings" container.
    virtual Record SettingsData();
    virtual void SetSettingsData(const Record& value);
    virtual QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) = 0;
    // Registers the class's triggers; the base registers nothing.
    virtual QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force);

private:
    QCoro::Task<> RunAsync(std::shared_ptr<Instance> taskInstance);
    // The class's re-registration, its failure reported under `code`.
    QCoro::Task<> UpdateNextRunReportedAsync(bool force, Core::Enums::ExceptionCode code);
    QCoro::Task<> OnCanceledAsync(std::shared_ptr<Instance> sender,
                                  Platform::Tasks::BackgroundTaskCancellationReason reason);
    void CompleteDeferral();
    void SendRunEvent(const QString& registrationName, const QString& status, double seconds,
                      const QString* reason = nullptr) const;

    const QString name_;
    const std::optional<RecordSlot> slot_;
    const std::uint64_t runId_;
    mutable std::recursive_mutex mutex_;
    std::optional<ABackgroundTask> record_;
    Stopwatch stopwatch_;
    std::optional<Platform::Tasks::BackgroundTaskDeferral> deferral_;
    Platform::Event<Platform::Tasks::BackgroundTaskCancellationReason>::Subscription canceled_;
    std::atomic<bool> systemStateTriggered_{false};
    std::atomic<Enums::TaskExecutionStatus> outcome_{Enums::TaskExecutionStatus::Running};
    // Why the last decision left the work out, for the run's log line; empty when it ran.
    QString notRunReason_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
