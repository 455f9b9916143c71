#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "platform/Tasks/BackgroundTypes.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

// What the program and brightmere-taskhost say to each other on the session
// bus, and what the host says to a task it starts. One home for both sides.
class TaskHostProtocol {
public:
    static constexpr const char* Service = "com.quorvel.Brightmere.TaskHost";
    static constexpr const char* Path = "/com/quorvel/Brightmere/TaskHost";
    static constexpr const char* Interface = "com.quorvel.Brightmere.TaskHost";
    // D-Bus error names of a refused request; nothing stored changed.
    static constexpr const char* InvalidArgumentError = "com.quorvel.Brightmere.TaskHost.Error.InvalidArgument";
    static constexpr const char* AccessDeniedError = "com.quorvel.Brightmere.TaskHost.Error.AccessDenied";
    static constexpr const char* FailedError = "com.quorvel.Brightmere.TaskHost.Error.Failed";

    // The window: activated with a notification's foreground argument through
    // its application object, or started with the option and the argument.
    static constexpr const char* AppService = "com.quorvel.Brightmere";
    static constexpr const char* AppPath = "/com/quorvel/Brightmere";
    static constexpr const char* ToastActivationAction = "toast-activation";
    static constexpr const char* ToastActivationOption = "--toast-activation";

    static constexpr quint32 MinimumFreshnessMinutes = 15;

    // The most the host takes from a caller; a larger request is refused
    // whole, so what it keeps and writes down stays small.
    static constexpr qsizetype MaxNameLength = 256; // names, ids, entry points, trigger and condition names
    static constexpr qsizetype MaxConditions = 8;
    static constexpr qsizetype MaxRegistrations = 128;
    static constexpr qsizetype MaxArgumentLength = 512; // a notification's launch argument and action keys
    static constexpr qsizetype MaxLabelLength = 256;    // an action's label, a notification's tag and group
    static constexpr qsizetype MaxSummaryLength = 1024;
    static constexpr qsizetype MaxBodyLength = 8192;
    static constexpr qsizetype MaxPathLength = 4096;
    static constexpr qsizetype MaxActions = 5;
    // Throws ArgumentException naming `what` when `value` is longer than
    // `limit`; the message quotes only its start.
    static void CheckLength(const QString& value, qsizetype limit, const QString& what);
    // The start of `text` for a message, marked where it was cut.
    static QString Quoted(const QString& text);

    // A trigger as an a{sv}: "Kind" = "Time" | "System" | "ToastNotificationAction",
    // "FreshnessTime" (u), "TriggerType" (s, a member name), "OneShot" (b).
    static QVariantMap TriggerToMap(const BackgroundTrigger& trigger);
    // Throws ArgumentException for a malformed or unknown trigger.
    static BackgroundTrigger TriggerFromMap(const QVariantMap& map);
    static QStringList ConditionsToNames(const std::vector<SystemCondition>& conditions);
    // Throws ArgumentException for an unknown name or more than MaxConditions.
    static std::vector<SystemCondition> ConditionsFromNames(const QStringList& names);

    // Throws ArgumentException when the host must refuse the registration:
    // an entry point that is not the program's, a name that is not one of its
    // classes (or class "_" suffix) or not of the entry point's class, a time
    // trigger under 15 minutes, a trigger or condition the host cannot tell,
    // a name or entry point over its bound.
    static void ValidateRegistration(const QString& name, const QString& entryPoint, const BackgroundTrigger& trigger,
                                     const std::vector<SystemCondition>& conditions);
    // The trigger's and conditions' part of those checks.
    static void ValidateTrigger(const BackgroundTrigger& trigger, const std::vector<SystemCondition>& conditions);
};

// How one run is described to the task process:
// ENTRYPOINT --registration NAME --trigger time|first-run|system:TYPE|toast-action [--argument ARG]
struct TaskRunArguments {
    QString EntryPoint;
    QString RegistrationName;
    TriggerDetails Details;
    bool FirstRun = false; // the first run of a profile (no trigger details)

    QStringList ToArguments() const;
    // Throws ArgumentException for a malformed command line.
    static TaskRunArguments FromArguments(const QStringList& arguments);
    bool operator==(const TaskRunArguments&) const = default;
};

// The host writes one line per cancellation to the task's standard input.
class CancellationLine {
public:
    static QByteArray Encode(BackgroundTaskCancellationReason reason);
    static std::optional<BackgroundTaskCancellationReason> Decode(const QByteArray& line);
};

} // namespace Quorvel::BrightmereApp::Platform::Tasks
