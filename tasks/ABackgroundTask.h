#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "platform/SettingsValue.h"
#include "platform/Tasks/BackgroundTypes.h"

namespace Quorvel::BrightmereApp::Tasks {

// The record of one background task class, kept as a composite value of the
// "TasksSettings" container, and the registrations named after the class:
// the main one (exactly `Name`) and the system-trigger ones (`Name`, "_" and
// a suffix). Registration calls go to the task host and pass its failures on.
class ABackgroundTask {
public:
    ABackgroundTask(QString name, QString entryPoint);

    // None for a missing value or one without "Name" or "EntryPoint". A date
    // key of another type reads as MinDateTimeOffset's smallest date-time; a
    // Boolean, double or integer key of another type throws InvalidCastException.
    static std::optional<ABackgroundTask> LoadFromLocalSettings(const std::optional<Platform::CompositeValue>& value);
    // All nine keys, in their order.
    Platform::CompositeValue ToLocalSettings() const;

    // 1970-01-01 00:00 local time, with the offset the machine had at that date.
    static QDateTime MinDateTimeOffset();
    // Year 1, offset zero: what a date key of the wrong type reads as.
    static QDateTime SmallestDateTime();

    bool IsRegistred() const;
    void Register(const Platform::Tasks::BackgroundTrigger& trigger,
                  std::optional<Platform::Tasks::SystemCondition> condition);
    void Register(const Platform::Tasks::BackgroundTrigger& trigger,
                  const std::vector<Platform::Tasks::SystemCondition>& conditions);
    void Register(const QString& name, const Platform::Tasks::BackgroundTrigger& trigger,
                  const std::vector<Platform::Tasks::SystemCondition>& conditions) const;
    void Unregister(bool cancelTask);
    void RegisterWithTrigger(const QString& suffix, const Platform::Tasks::BackgroundTrigger& trigger,
                             std::optional<Platform::Tasks::SystemCondition> condition) const;
    void UnregisterWithTrigger(const QString& suffix, bool cancelTask) const;
    // Whether the time trigger must be registered again for a next run due in
    // `delta` minutes; never for Never.
    bool IsUpdateRequired(double delta, bool force) const;

    QString Name;
    QString EntryPoint;
    QDateTime LastRegister;
    QDateTime LastUnregister;
    QDateTime LastRun;
    bool IsLastRunSucceeded = false;
    QString LastRunEndReason;
    double LastRunDuration = 0;
    std::int32_t Periodicity = 0;
};

} // namespace Quorvel::BrightmereApp::Tasks
