/*
 * Carries a background run from its activation to the release of its deferral and keeps the record
 * from which the next run is decided. Run starts RunAsync, which decides, enters the run in
 * RunningTasks, stores "Running", awaits the work, stores the outcome and registers the triggers
 * again. OnCanceled may cut in from another thread; it learns from the stored end reason whether
 * the run is still open. The recursive mutex guards the record, the stopwatch and the deferral,
 * and it is held only over short stretches without a co_await.
 */
#include "tasks/Internal/BackgroundTaskBase.h"

#include <algorithm>
#include <cmath>

#include <QLoggingCategory>

#include "core/Application.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "data/migration/DataMigrationEngine.h"
#include "imaging/helpers/CacheHelper.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"
#include "platform/Tasks/TaskEntryPoints.h"
#include "tasks/Helpers/TasksHelper.h"
#include "tasks/Internal/ProcessStartup.h"
#include "tasks/Internal/RunningTasks.h"
#include "tasks/schedulers/SchedulerMinutes.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Core::Telemetry;
using Core::Enums::ExceptionCode;
using Enums::ActionToExecute;
using Enums::TaskExecutionStatus;
using Platform::Clock;
using Platform::Tasks::BackgroundTaskCancellationReason;

// One line per run: its outcome, or why its work was not done.
Q_LOGGING_CATEGORY(lcRun, "brightmere.tasks.run")

namespace {
// Equals the name that Enums::ToString gives TaskExecutionStatus::Running. Found in a stored
// record, it means a run that has not written its end.
const QString kRunning = QStringLiteral("Running");
// The local container that remembers, per target, the program version whose
// runs last said the desktop does not show it.
const QString kNotShownContainer = QStringLiteral("Wallpaper");

// The ids start at 1 and are unique within the process. RunningTasks gets one beside the name,
// because several objects can carry the same name.
std::uint64_t NextRunId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

// Keeps the fraction, so 90 seconds give 1.5; the result is negative when the second time lies
// before the first.
double MinutesBetween(const QDateTime& from, const QDateTime& to) { return double(from.msecsTo(to)) / 60000.0; }

// A partly successful run counts as a success in the record, so it is not repeated at once by the
// rule for failed runs in GetActionAllowedToRun.
bool IsSuccess(TaskExecutionStatus status) {
    return status == TaskExecutionStatus::Succeeded || status == TaskExecutionStatus::PartiallySucceeded;
}
} // namespace

void BackgroundTaskBase::ReportTargetsNotShown(std::initializer_list<Data::Pictures::PictureSourceOption> served) {
    using Data::Enums::PersonalizationTarget;
    for (const PersonalizationTarget target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        // The try sits inside the loop, so trouble with one target does not keep the other from
        // being looked at.
        try {
            auto* settings = target == PersonalizationTarget::Lockscreen
                                 ? static_cast<Data::Containers::ITargetSettingsContainer*>(
                                       Data::Settings::LockscreenSettingsContainer())
                                 : Data::Settings::BackgroundSettingsContainer();
            const auto option = settings->SelectedOption();
            if (std::find(served.begin(), served.end(), option) == served.end()) continue;
            if (Imaging::Helpers::PersonalizationHelper::IsShownByDesktop(target)) continue;
            const QString version = Core::Application::ProgramVersion();
            const auto marks = Platform::AppData::ApplicationData::Current().LocalContainer(kNotShownContainer);
            const QString key = QStringLiteral("NotShownReported.") + Platform::EnumName(target);
            // The mark holds the version last reported: with 2.0 stored, version 2.0 stays silent
            // and 2.1 reports again. A mark that is not a string counts as absent and is
            // overwritten below.
            if (const auto reported = marks.Lookup(key);
                reported && reported->type() == Platform::SettingsValueType::String && reported->toString() == version)
                continue;
            const QString why = Imaging::Helpers::PersonalizationHelper::WhyUnsupported(target);
            qCWarning(lcRun).noquote()
                << QStringLiteral("The %1 is left out of the background runs: %2").arg(Platform::EnumName(target), why);
            const Core::StringProperties properties{{QStringLiteral("Target"), Platform::EnumName(target)},
                                                    {QStringLiteral("SelectedOption"), Platform::EnumName(option)},
                                                    {QStringLiteral("Reason"), why}};
            Telemetry::TrackEvent(QStringLiteral("TargetNotShown"), &properties);
            // Set after the event, so an exception on the way here leaves no mark and a later run
            // tries again.
            marks.Set(key, Platform::SettingsValue(version));
        } catch (const std::exception& e) {
            // Saying so is no part of the run's work.
            qCWarning(lcRun) << "Cannot tell whether the desktop shows the target:" << e.what();
        }
    }
}

// Without a slot the class has no stored record, and SettingsData and SetSettingsData throw unless
// the class overrides them.
BackgroundTaskBase::BackgroundTaskBase(QString name, std::optional<RecordSlot> slot)
    : name_(std::move(name)), slot_(slot), runId_(NextRunId()) {
    stopwatch_.Start();
    ProcessStartup::RunOnce(name_);
}

BackgroundTaskBase::Record BackgroundTaskBase::SettingsData() {
    if (!slot_) throw Platform::InvalidOperationException(QStringLiteral("%1 keeps no record.").arg(name_));
    // The slot holds pointers to member functions, so this one body reads whichever property of
    // the container the class named.
    return (Data::Settings::TasksSettingsContainer()->*slot_->get)();
}

void BackgroundTaskBase::SetSettingsData(const Record& value) {
    if (!slot_) throw Platform::InvalidOperationException(QStringLiteral("%1 keeps no record.").arg(name_));
    (Data::Settings::TasksSettingsContainer()->*slot_->set)(value);
}

BackgroundTaskBase::~BackgroundTaskBase() = default;

QString BackgroundTaskBase::EntryPoint() const { return Platform::Tasks::TaskEntryPoints::EntryPointOf(name_); }

// Hands out a reference into record_, which is filled once and not replaced afterwards. The lock
// taken here ends with the call, so a caller that changes several fields must hold it over the
// whole group.
ABackgroundTask& BackgroundTaskBase::TaskSettings() {
    std::lock_guard lock(mutex_);
    if (record_) return *record_;
    std::optional<ABackgroundTask> loaded;
    try {
        loaded = ABackgroundTask::LoadFromLocalSettings(SettingsData());
        // An empty name or entry point is raised as the same exception as a wrong type, so both
        // end in the repair below.
        if (loaded && (loaded->Name.isEmpty() || loaded->EntryPoint.isEmpty()))
            throw Platform::InvalidCastException(QStringLiteral("The stored name or entry point is not a text."));
    } catch (const Platform::InvalidCastException& e) {
        // A key of the wrong type would fail every run for ever: start afresh.
        Core::StringProperties properties{{QStringLiteral("TaskName"), name_}};
        Telemetry::TrackException(e, ExceptionCode::BTB002, QStringLiteral("TaskSettings"), &properties);
        loaded.reset();
        // The new record must be in place before the save, because SaveTaskSettings calls
        // TaskSettings again; with record_ still empty, the two would keep calling each other. The
        // recursive mutex lets that nested call through.
        record_.emplace(name_, EntryPoint());
        SaveTaskSettings();
        return *record_;
    }
    if (loaded) {
        record_ = std::move(loaded);
    } else {
        record_.emplace(name_, EntryPoint());
        SaveTaskSettings();
    }
    return *record_;
}

void BackgroundTaskBase::WithdrawRegistrations(std::initializer_list<QString> suffixes) {
    ABackgroundTask& record = TaskSettings();
    for (const QString& suffix : suffixes) record.UnregisterWithTrigger(suffix, false);
    if (record.IsRegistred()) {
        record.Unregister(false);
        SaveTaskSettings();
    }
}

QCoro::Task<bool> BackgroundTaskBase::MayRegisterAsync(bool taskMode) {
    // Returns before the request, so in task mode the host is not asked here.
    if (taskMode) co_return true;
    QCoro::Task<bool> access = Helpers::TasksHelper::HasAccessAsync();
    const bool allowed = co_await std::move(access);
    co_return allowed;
}

QCoro::Task<Enums::TaskExecutionStatus>
BackgroundTaskBase::DetectDisplaySizeChangeAsync(Core::Enums::ExceptionCode failureCode) {
    try {
        QCoro::Task<> detect = Imaging::Helpers::CacheHelper::DetectDisplaySizeChangeAsync();
        co_await detect;
        co_return Enums::TaskExecutionStatus::Succeeded;
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), failureCode);
    }
    co_return Enums::TaskExecutionStatus::Failed;
}

void BackgroundTaskBase::RegisterTimeTriggerIfRequired(double interval,
                                                       std::optional<Platform::Tasks::SystemCondition> condition,
                                                       bool force) {
    ABackgroundTask& record = TaskSettings();
    if (!record.IsUpdateRequired(interval, force)) return;
    const auto minutes = Schedulers::WholeMinutes(interval);
    // The period and the time are written here only after Register has returned; when it throws,
    // neither these lines nor the save is reached.
    record.Register(Platform::Tasks::TimeTrigger{minutes, false}, condition);
    // The record's field is signed and the minutes are not, so large values are capped: 90 stays
    // 90, while 3000000000 becomes 2147483647.
    record.Periodicity = static_cast<std::int32_t>(std::min<std::uint32_t>(minutes, INT32_MAX));
    record.LastRegister = Platform::Clock::Now();
    SaveTaskSettings();
}

void BackgroundTaskBase::SaveTaskSettings() {
    std::lock_guard lock(mutex_);
    try {
        SetSettingsData(TaskSettings().ToLocalSettings());
    } catch (...) {
        Core::StringProperties properties;
        // The record may still be absent when loading it was the step that failed, so its fields
        // join the report only if it is there.
        if (record_) {
            properties.insert(QStringLiteral("IsLastRunSucceeded"),
                              record_->IsLastRunSucceeded ? QStringLiteral("True") : QStringLiteral("False"));
            properties.insert(QStringLiteral("LastRunEndReason"), record_->LastRunEndReason);
        }
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BTB010, QString(), &properties);
    }
}

// The object must already be owned by a shared_ptr; otherwise shared_from_this throws, as it would
// in a constructor.
void BackgroundTaskBase::Run(std::shared_ptr<Instance> taskInstance) {
    Core::Threading::FireAndForget(RunAsync(std::move(taskInstance)), ExceptionCode::BTB002, QStringLiteral("Run"), {},
                                   shared_from_this());
}

QCoro::Task<> BackgroundTaskBase::RunAsync(std::shared_ptr<Instance> taskInstance) {
    // Stays true for a failed run, which therefore registers its triggers again too; only a
    // skipped run leaves that to the run under way.
    bool updateNextRun = true;
    // Read outside the try because the handler below also names its event after it.
    const QString registration = taskInstance->RegistrationName();
    std::exception_ptr handlerFailure;
    try {
        {
            std::lock_guard lock(mutex_);
            // Taken before the decision and the first co_await: without a deferral the host may
            // regard the run as over once Run returns.
            deferral_.emplace(taskInstance->GetDeferral());
            stopwatch_.Start();
        }
        // An underscore in the registration name, as in "X_UserPresent", marks a start by a system
        // trigger. GetActionAllowedToRun reads this flag, so it has to be set first.
        systemStateTriggered_ = registration.contains(QLatin1Char('_'), Qt::CaseInsensitive);
        ActionToExecute action = GetActionAllowedToRun(registration);
        const QDateTime start = Clock::Now();
        // The look-up of the decision and the entry are one step here, so two
        // activations deciding at once do not both run.
        if (action != ActionToExecute::None) {
            // A class that always runs is entered without a test, since its runs may overlap. For
            // the others a refused TryAdd turns the decision into None, although the look-up a
            // moment before had found nothing in the way.
            if (IsAlwaysRun()) RunningTasks::Put(name_, start, runId_);
            else if (!RunningTasks::TryAdd(name_, start, runId_)) action = ActionToExecute::None;
        }
        // A skipped run leaves the stored record untouched, because that describes the run still
        // going on, and it does not subscribe to the cancellation.
        if (action == ActionToExecute::None) {
            double seconds;
            {
                std::lock_guard lock(mutex_);
                stopwatch_.Stop();
                seconds = stopwatch_.ElapsedSeconds();
            }
            updateNextRun = false;
            outcome_ = TaskExecutionStatus::Skipped;
            qCInfo(lcRun).noquote() << name_ + QStringLiteral(": Skipped, another run of it is under way");
            SendRunEvent(registration, Enums::ToString(TaskExecutionStatus::Skipped), seconds);
        } else {
            // The handler holds a weak pointer so that the subscription does not keep this object
            // alive; a cancellation that comes after the object's end does nothing.
            std::weak_ptr<BackgroundTaskBase> weak = weak_from_this();
            canceled_ =
                taskInstance->Canceled().Subscribe([weak, taskInstance](BackgroundTaskCancellationReason reason) {
                    if (auto self = weak.lock()) self->OnCanceled(taskInstance, reason);
                });
            {
                std::lock_guard lock(mutex_);
                ABackgroundTask& record = TaskSettings();
                // Stored before the work begins. A process that dies midway leaves "Running"
                // behind for the next decision to find, and OnCanceledAsync tests this same text
                // to see whether there is a run to cancel.
                record.LastRunEndReason = kRunning;
                record.LastRun = start;
                SaveTaskSettings();
            }
            QCoro::Task<TaskExecutionStatus> execution = ExecuteTaskAsync(taskInstance, action);
            // Exceptions of the migration and the work arrive here as the status Failed, so the
            // handler below is for the road's own steps.
            const TaskExecutionStatus status = co_await execution;
            QString endReason;
            double seconds;
            {
                std::lock_guard lock(mutex_);
                stopwatch_.Stop();
                seconds = stopwatch_.ElapsedSeconds();
                ABackgroundTask& record = TaskSettings();
                record.IsLastRunSucceeded = IsSuccess(status);
                record.LastRun = Clock::Now();
                record.LastRunEndReason = Enums::ToString(status);
                record.LastRunDuration = seconds;
                SaveTaskSettings();
                endReason = record.LastRunEndReason;
            }
            // Comes after the save, so an activation that finds no entry can already read how this
            // run ended.
            RunningTasks::Remove(name_, runId_);
            outcome_ = status;
            // A run the rules held back did no work: it must not read as done.
            if (action == ActionToExecute::DisplayResolutionChange && !notRunReason_.isEmpty())
                qCInfo(lcRun).noquote() << name_ + QStringLiteral(": not due, ") + notRunReason_;
            else qCInfo(lcRun).noquote() << name_ + QStringLiteral(": ") + endReason;
            SendRunEvent(registration, endReason, seconds);
        }
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BTB002);
        // The entry goes with the run, so a failure does not block the class.
        RunningTasks::Remove(name_, runId_);
        double seconds = 0;
        try {
            std::lock_guard lock(mutex_);
            stopwatch_.Stop();
            seconds = stopwatch_.ElapsedSeconds();
            ABackgroundTask& record = TaskSettings();
            record.IsLastRunSucceeded = false;
            record.LastRun = Clock::Now();
            record.LastRunEndReason = Enums::ToString(TaskExecutionStatus::Failed);
            record.LastRunDuration = seconds;
            SaveTaskSettings();
        } catch (...) {
            // Recording the failure can fail as well. That second exception is kept until the
            // event is sent, the triggers are registered and the deferral is completed, and only
            // then passed on; thrown from here, it would leave the deferral open.
            handlerFailure = std::current_exception();
        }
        outcome_ = TaskExecutionStatus::Failed;
        qCInfo(lcRun).noquote() << name_ + QStringLiteral(": Failed");
        SendRunEvent(registration, Enums::ToString(TaskExecutionStatus::Failed), seconds);
    }
    // Placed after the handler because C++ allows no co_await inside a catch block.
    if (updateNextRun) {
        QCoro::Task<> next = UpdateNextRunInternalAsync();
        co_await next;
    }
    // The reports go out before the deferral is released, since the host may suspend or end the
    // process once it is completed.
    Telemetry::Flush();
    CompleteDeferral();
    if (handlerFailure) std::rethrow_exception(handlerFailure);
}

// The rules are tried in order and the first that matches decides. Take a minimal delay of 15 and
// a last run 10 minutes ago: after a success only the resolution is checked, while after a failure
// a start without a system trigger runs in full.
ActionToExecute BackgroundTaskBase::GetActionAllowedToRun(const QString& registrationName) {
    notRunReason_.clear();
    if (IsAlwaysRun()) return ActionToExecute::TaskAndDisplayResolutionChange;
    const QDateTime now = Clock::Now();
    // Only an entry that still counts as recent blocks, so one left behind does not stop the class
    // for good.
    if (const auto start = RunningTasks::StartOf(name_); start && RunningTasks::IsRecent(*start, now))
        return ActionToExecute::None;
    std::lock_guard lock(mutex_);
    const ABackgroundTask& record = TaskSettings();
    const double sinceLastRun = MinutesBetween(record.LastRun, now);
    // The record is a second witness: it can say "Running" with no entry present, as after a
    // process that ended in mid-run. Once BlockingMinutes have passed the note no longer blocks
    // and the rules below decide.
    if (record.LastRunEndReason == kRunning && sinceLastRun < double(RunningTasks::BlockingMinutes)) {
        notRunReason_ = QStringLiteral("a run that started %1 minutes ago is still recorded as running")
                            .arg(std::floor(sinceLastRun));
        return ActionToExecute::DisplayResolutionChange;
    }
    // A failed run is repeated without waiting for the delay. A start by a system trigger does not
    // get this exception and goes on to the next rules.
    if (!IsSystemStateTriggeredTask() && !record.IsLastRunSucceeded)
        return ActionToExecute::TaskAndDisplayResolutionChange;
    // Stands before the delay rule, so for these classes the user's return starts a full run even
    // one minute after the last.
    if (IsAlwaysRunWhenUserPresent() &&
        (registrationName.contains(QStringLiteral("UserPresent"), Qt::CaseInsensitive) ||
         registrationName.contains(QStringLiteral("SessionConnected"), Qt::CaseInsensitive)))
        return ActionToExecute::TaskAndDisplayResolutionChange;
    // A gap exactly as long as the delay is enough: with 15 minutes required, 14.9 is held back
    // and 15.0 runs.
    if (double(MinimalDelayInMinutesBetweenRuns()) > sinceLastRun) {
        // Rounding down keeps the text consistent with the decision: 14.6 minutes reads as 14,
        // where rounding to the nearest would claim 15 against a minimum of 15.
        notRunReason_ = QStringLiteral("the last run was %1 minutes ago and runs are at least %2 minutes apart")
                            .arg(std::floor(sinceLastRun))
                            .arg(MinimalDelayInMinutesBetweenRuns());
        return ActionToExecute::DisplayResolutionChange;
    }
    return ActionToExecute::TaskAndDisplayResolutionChange;
}

QCoro::Task<TaskExecutionStatus> BackgroundTaskBase::ExecuteTaskAsync(std::shared_ptr<Instance> taskInstance,
                                                                      ActionToExecute actionToExecute) {
    try {
        if (IsRequiredDataMigration()) {
            // After a conversion that failed for good, a background run of
            // the same program fails at once instead of redoing its steps.
            using Data::DataMigration::DataMigrationEngine;
            QCoro::Task<> migration =
                DataMigrationEngine::MigrateAsync(DataMigrationEngine::EarlierFailure::FailAtOnce);
            co_await migration;
        }
        const Platform::Tasks::TriggerDetails details = taskInstance->Details();
        switch (actionToExecute) {
        case ActionToExecute::Task: {
            QCoro::Task<TaskExecutionStatus> work = ExecuteAsync(details);
            const TaskExecutionStatus status = co_await work;
            co_return status;
        }
        case ActionToExecute::DisplayResolutionChange: {
            QCoro::Task<TaskExecutionStatus> check = ExecuteForDisplayResolutionChangeAsync(details);
            const TaskExecutionStatus status = co_await check;
            co_return status;
        }
        case ActionToExecute::TaskAndDisplayResolutionChange: {
            // The check comes first and its status does not hold the work back; the two results
            // are weighed only when both are in.
            QCoro::Task<TaskExecutionStatus> check = ExecuteForDisplayResolutionChangeAsync(details);
            const TaskExecutionStatus r1 = co_await check;
            QCoro::Task<TaskExecutionStatus> work = ExecuteAsync(details);
            const TaskExecutionStatus r2 = co_await work;
            // The worse result wins: Succeeded with PartiallySucceeded gives PartiallySucceeded,
            // and a single Failed gives Failed. In the remaining cases the work's own status
            // counts, so a check that Succeeded beside work that was Skipped is returned as
            // Skipped.
            if (r1 == TaskExecutionStatus::Failed || r2 == TaskExecutionStatus::Failed)
                co_return TaskExecutionStatus::Failed;
            if (r1 == TaskExecutionStatus::PartiallySucceeded || r2 == TaskExecutionStatus::PartiallySucceeded)
                co_return TaskExecutionStatus::PartiallySucceeded;
            co_return r2;
        }
        default: break;
        }
        // Reached for None and for numbers outside the enumeration. The handler just below catches
        // it, so the caller sees a BTB001 report and the status Failed, not an exception.
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("actionToExecute"));
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BTB001);
    }
    co_return TaskExecutionStatus::Failed;
}

void BackgroundTaskBase::OnCanceled(std::shared_ptr<Instance> sender, BackgroundTaskCancellationReason reason) {
    Core::Threading::FireAndForget(OnCanceledAsync(std::move(sender), reason), ExceptionCode::BTB003,
                                   QStringLiteral("OnCanceled"), {}, shared_from_this());
}

QCoro::Task<> BackgroundTaskBase::OnCanceledAsync(std::shared_ptr<Instance> sender,
                                                  BackgroundTaskCancellationReason reason) {
    const QString reasonName = Platform::Tasks::EnumName(reason);
    bool running = false;
    QString endReason;
    double seconds = 0;
    {
        // The test and the write are one step against the run's own end.
        std::lock_guard lock(mutex_);
        // The test has a try of its own: when the record cannot be loaded, running stays false,
        // and the entry is still removed and the deferral still completed.
        try {
            running = TaskSettings().LastRunEndReason.compare(kRunning, Qt::CaseInsensitive) == 0;
        } catch (...) {
            Core::StringProperties properties{{QStringLiteral("Reason"), reasonName}};
            Telemetry::TrackException(std::current_exception(), ExceptionCode::BTB009, QString(), &properties);
        }
        try {
            RunningTasks::Remove(name_, runId_);
            // A run that has already stored its end keeps it; a late cancellation changes neither
            // the record nor the outcome.
            if (running) {
                stopwatch_.Stop();
                seconds = stopwatch_.ElapsedSeconds();
                ABackgroundTask& record = TaskSettings();
                record.IsLastRunSucceeded = false;
                record.LastRun = Clock::Now();
                record.LastRunEndReason = Enums::ToString(TaskExecutionStatus::Cancelled);
                record.LastRunDuration = seconds;
                SaveTaskSettings();
                endReason = record.LastRunEndReason;
                outcome_ = TaskExecutionStatus::Cancelled;
            }
        } catch (...) {
            Core::StringProperties properties{{QStringLiteral("Reason"), reasonName}};
            Telemetry::TrackException(std::current_exception(), ExceptionCode::BTB003, QString(), &properties);
        }
    }
    // These steps wait until the lock is gone. The coroutine may resume on another thread, and a
    // recursive_mutex must be unlocked by the thread that locked it.
    if (running) {
        SendRunEvent(sender->RegistrationName(), endReason, seconds, &reasonName);
        QCoro::Task<> next = UpdateNextRunInternalAsync();
        co_await next;
    }
    Telemetry::Flush();
    CompleteDeferral();
}

void BackgroundTaskBase::CompleteDeferral() {
    std::optional<Platform::Tasks::BackgroundTaskDeferral> deferral;
    {
        std::lock_guard lock(mutex_);
        // The swap leaves the member empty, so when the run and its cancellation both come here,
        // the first takes the deferral and the second finds none. Complete is then called outside
        // the lock.
        deferral.swap(deferral_);
    }
    if (deferral) deferral->Complete();
}

void BackgroundTaskBase::SendRunEvent(const QString& registrationName, const QString& status, double seconds,
                                      const QString* reason) const {
    Core::StringProperties properties{{QStringLiteral("Status"), status}};
    if (reason) properties.insert(QStringLiteral("Reason"), *reason);
    // Whole seconds, rounded up: 0.2 is sent as 1 and 12.0 as 12. The record keeps the exact
    // value.
    const Core::Metrics metrics{{QStringLiteral("Duration"), std::ceil(seconds)}};
    Telemetry::TrackEvent(registrationName + QStringLiteral(".Run"), &properties, &metrics);
}

// Ends at once with nothing done, so a class without triggers needs no override.
QCoro::Task<> BackgroundTaskBase::UpdateNextRunAsync(bool taskMode, bool force) {
    Q_UNUSED(taskMode)
    Q_UNUSED(force)
    co_return;
}

// The one place where a failed re-registration is caught; its callers differ only in the force
// flag and the code they report under.
QCoro::Task<> BackgroundTaskBase::UpdateNextRunReportedAsync(bool force, ExceptionCode code) {
    try {
        // Task mode is false on this path, so an override that hands it on to MayRegisterAsync has
        // the access checked.
        QCoro::Task<> update = UpdateNextRunAsync(false, force);
        co_await update;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), code);
    }
}

QCoro::Task<> BackgroundTaskBase::UpdateNextRunInternalAsync() {
    QCoro::Task<> update = UpdateNextRunReportedAsync(false, ExceptionCode::BTB005);
    co_await update;
}

QCoro::Task<> BackgroundTaskBase::InitializeAsync() {
    QCoro::Task<> update = UpdateNextRunReportedAsync(false, ExceptionCode::BTB007);
    co_await update;
}

// The flag reaches the class's override and, through RegisterTimeTriggerIfRequired, the record's
// IsUpdateRequired.
QCoro::Task<> BackgroundTaskBase::ForceInitializeAsync() {
    QCoro::Task<> update = UpdateNextRunReportedAsync(true, ExceptionCode::BTB008);
    co_await update;
}

// Failures of the re-registration are already reported inside InitializeAsync; the code given here
// is for one that escapes it.
void BackgroundTaskBase::Initialize() {
    Core::Threading::FireAndForget(InitializeAsync(), ExceptionCode::BTB007, QStringLiteral("Initialize"), {},
                                   shared_from_this());
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
