/*
 * Keeps the record of one background task and manages its registrations with the task host. The
 * record travels to and from the local settings as a composite value, and nothing here saves it:
 * after a call that changes fields, the caller has to store ToLocalSettings again. The main
 * registration carries exactly Name, while system-trigger ones carry Name, "_" and a suffix and
 * leave the record alone. IsUpdateRequired tells from the record and a wanted delay whether the
 * main one has to be renewed.
 */
#include "tasks/ABackgroundTask.h"

#include "platform/Clock.h"
#include "platform/Tasks/BackgroundTaskBuilder.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "tasks/schedulers/SchedulerMinutes.h"

namespace Quorvel::BrightmereApp::Tasks {

using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::SettingsValueType;
using namespace Platform::Tasks;

namespace {
const QString kName = QStringLiteral("Name");
const QString kEntryPoint = QStringLiteral("EntryPoint");
const QString kLastRegister = QStringLiteral("LastRegister");
const QString kLastUnregister = QStringLiteral("LastUnregister");
const QString kLastRun = QStringLiteral("LastRun");
const QString kLastRunSucceeded = QStringLiteral("LastRunSucceeded");
const QString kLastRunEndReason = QStringLiteral("LastRunEndReason");
const QString kLastRunDuration = QStringLiteral("LastRunDuration");
const QString kPeriodicity = QStringLiteral("Periodicity");

QString StringOrNull(const SettingsValue& v) {
    return v.type() == SettingsValueType::String ? v.toString() : QString();
}
QDateTime DateOrSmallest(const SettingsValue& v) {
    return v.type() == SettingsValueType::DateTimeOffset ? v.toDateTime() : ABackgroundTask::SmallestDateTime();
}
} // namespace

ABackgroundTask::ABackgroundTask(QString name, QString entryPoint)
    : Name(std::move(name)), EntryPoint(std::move(entryPoint)), LastRegister(MinDateTimeOffset()),
      LastUnregister(MinDateTimeOffset()), LastRun(MinDateTimeOffset()), LastRunEndReason(QStringLiteral("")) {}

QDateTime ABackgroundTask::MinDateTimeOffset() {
    // The local date finds the offset valid on that day; the result then holds that offset fixed
    // and no longer follows the machine's time zone.
    const QDateTime local(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

QDateTime ABackgroundTask::SmallestDateTime() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 0); }

std::optional<ABackgroundTask> ABackgroundTask::LoadFromLocalSettings(const std::optional<CompositeValue>& value) {
    // Only the presence of the two keys is tested. A name of another type still gives a record,
    // with a null string in its place.
    if (!value || !value->contains(kName) || !value->contains(kEntryPoint)) return std::nullopt;
    const CompositeValue& v = *value;
    ABackgroundTask task(StringOrNull(v.at(kName)), StringOrNull(v.at(kEntryPoint)));
    // A missing date key leaves the constructor's 1970 value, while one of the wrong type gives
    // year 1.
    if (v.contains(kLastRegister)) task.LastRegister = DateOrSmallest(v.at(kLastRegister));
    if (v.contains(kLastUnregister)) task.LastUnregister = DateOrSmallest(v.at(kLastUnregister));
    if (v.contains(kLastRun)) task.LastRun = DateOrSmallest(v.at(kLastRun));
    if (v.contains(kLastRunSucceeded)) task.IsLastRunSucceeded = v.at(kLastRunSucceeded).toBool();
    if (v.contains(kLastRunEndReason)) task.LastRunEndReason = StringOrNull(v.at(kLastRunEndReason));
    if (v.contains(kLastRunDuration)) task.LastRunDuration = v.at(kLastRunDuration).toDouble();
    if (v.contains(kPeriodicity)) task.Periodicity = v.at(kPeriodicity).toInt32();
    return task;
}

CompositeValue ABackgroundTask::ToLocalSettings() const {
    CompositeValue v;
    v.insert(kName, SettingsValue(Name));
    v.insert(kEntryPoint, SettingsValue(EntryPoint));
    v.insert(kLastRegister, SettingsValue(LastRegister));
    v.insert(kLastUnregister, SettingsValue(LastUnregister));
    v.insert(kLastRun, SettingsValue(LastRun));
    v.insert(kLastRunSucceeded, SettingsValue(IsLastRunSucceeded));
    // The reason is null after loading a value of another type; it is written back as an empty
    // string.
    v.insert(kLastRunEndReason, SettingsValue(LastRunEndReason.isNull() ? QStringLiteral("") : LastRunEndReason));
    v.insert(kLastRunDuration, SettingsValue(LastRunDuration));
    v.insert(kPeriodicity, SettingsValue(Periodicity));
    return v;
}

bool ABackgroundTask::IsRegistred() const {
    // The whole name must match, so a suffixed registration does not make the main one count as
    // registered.
    for (const auto& r : BackgroundTaskRegistration::AllTasks())
        if (r.Name == Name) return true;
    return false;
}

void ABackgroundTask::Register(const BackgroundTrigger& trigger, std::optional<SystemCondition> condition) {
    std::vector<SystemCondition> conditions;
    if (condition) conditions.push_back(*condition);
    Register(trigger, conditions);
}

void ABackgroundTask::Register(const BackgroundTrigger& trigger, const std::vector<SystemCondition>& conditions) {
    // The old registration goes first. Unregister also sets Periodicity to 0 and LastUnregister to
    // now, and no Register overload sets Periodicity or LastRegister, so a caller must fill those
    // in after this call.
    if (IsRegistred()) Unregister(false);
    Register(Name, trigger, conditions);
}

void ABackgroundTask::Register(const QString& name, const BackgroundTrigger& trigger,
                               const std::vector<SystemCondition>& conditions) const {
    BackgroundTaskBuilder builder;
    builder.Name = name;
    builder.TaskEntryPoint = EntryPoint;
    for (const auto& c : conditions) {
        // One such condition sets the flag for the whole registration; conditions of other types
        // leave it as it is.
        if (c.ConditionType == SystemConditionType::InternetAvailable) builder.CancelOnConditionLoss = true;
        builder.AddCondition(c);
    }
    builder.SetTrigger(trigger);
    builder.Register();
}

void ABackgroundTask::Unregister(bool cancelTask) {
    // Goes on after a match, so every registration with this name is removed. Without a match
    // Periodicity and LastUnregister keep their values.
    for (const auto& r : BackgroundTaskRegistration::AllTasks()) {
        if (r.Name != Name) continue;
        r.Unregister(cancelTask);
        Periodicity = 0;
        LastUnregister = Platform::Clock::Now();
    }
}

void ABackgroundTask::RegisterWithTrigger(const QString& suffix, const BackgroundTrigger& trigger,
                                          std::optional<SystemCondition> condition) const {
    // Name "Sync" and suffix "Logon" give "Sync_Logon".
    const QString name = Name + QLatin1Char('_') + suffix;
    for (const auto& r : BackgroundTaskRegistration::AllTasks())
        if (r.Name == name) return; // kept as it is, whatever its trigger
    std::vector<SystemCondition> conditions;
    if (condition) conditions.push_back(*condition);
    Register(name, trigger, conditions);
}

void ABackgroundTask::UnregisterWithTrigger(const QString& suffix, bool cancelTask) const {
    const QString name = Name + QLatin1Char('_') + suffix;
    // Stops at the first match and, unlike Unregister, changes no field of the record.
    for (const auto& r : BackgroundTaskRegistration::AllTasks()) {
        if (r.Name != name) continue;
        r.Unregister(cancelTask);
        return;
    }
}

bool ABackgroundTask::IsUpdateRequired(double delta, bool force) const {
    // Tested before force, so even a forced update registers nothing for Never.
    if (Schedulers::IsNever(delta)) return false;
    if (force || !IsRegistred()) return true;
    // Compared as minutes from now, so that no delta overflows a date.
    const QDateTime now = Platform::Clock::Now();
    // The period counts from the later of the last run and the last registration.
    const QDateTime base = LastRun > LastRegister ? LastRun : LastRegister;
    // Minutes from now to the next run of the present registration; a base in the past counts as
    // negative. With a base 20 minutes ago and a Periodicity of 60, due is -20 + 60 = 40.
    const double due = double(now.msecsTo(base)) / 60000.0 + double(Periodicity);
    const double wanted = delta + 1.0;
    // The registration is kept while wanted lies from due up to, but not including, due + 5. With
    // due 40, a delta of 39 gives 40 and keeps it, 38 gives 39 and renews, and 44 gives 45 and
    // renews. A new record, with dates of 1970 and Periodicity 0, has a due far below zero and so
    // renews for ordinary delays.
    return wanted < due || wanted >= due + 5.0;
}

} // namespace Quorvel::BrightmereApp::Tasks
