#pragma once
#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace Quorvel::BrightmereApp::Platform::Tasks {
Q_NAMESPACE

// What the system can tell a task about; the numbers are the ones the
// program's stored and reported values use.
enum class SystemTriggerType {
    Invalid = 0,
    UserPresent = 2,
    InternetAvailable = 6,
    SessionConnected = 7,
    ServicingComplete = 8,
};
Q_ENUM_NS(SystemTriggerType)

enum class SystemConditionType {
    Invalid = 0,
    UserPresent = 1,
    InternetAvailable = 3,
    SessionConnected = 5,
};
Q_ENUM_NS(SystemConditionType)

enum class BackgroundAccessStatus {
    Unspecified = 0,
    AllowedWithAlwaysOnRealTimeConnectivity = 1,
    AllowedMayUseActiveRealTimeConnectivity = 2,
    Denied = 3,
    AlwaysAllowed = 4,
    AllowedSubjectToSystemPolicy = 5,
    DeniedBySystemPolicy = 6,
    DeniedByUser = 7,
};
Q_ENUM_NS(BackgroundAccessStatus)

// Why a running task is asked to stop; the names are reported as they stand.
enum class BackgroundTaskCancellationReason {
    Abort = 0,       // its registration was removed with cancel
    Terminating = 1, // the task host is stopping
    LoggingOff = 2,
    ServicingUpdate = 3,
    IdleTask = 4,
    Uninstall = 5,
    ConditionLoss = 6, // a condition of a registration with cancel-on-condition-loss went false
    SystemPolicy = 7,
    QuietHoursEntered = 8,
    ExecutionTimeExceeded = 9, // the run went over the host's run limit
    ResourceRevocation = 10,
    EnergySaver = 11,
};
Q_ENUM_NS(BackgroundTaskCancellationReason)

// A member's name ("ConditionLoss"), or empty for a value without one.
template <typename E>
QString EnumName(E value) {
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
}
// The member of that name (exact case), or nothing.
template <typename E>
std::optional<E> EnumFromName(const QString& name) {
    bool ok = false;
    const int v = QMetaEnum::fromType<E>().keyToValue(name.toLatin1().constData(), &ok);
    if (!ok) return std::nullopt;
    return static_cast<E>(v);
}

// Fires every FreshnessTime minutes (at least 15), or once when OneShot.
struct TimeTrigger {
    quint32 FreshnessTime = 0;
    bool OneShot = false;
    bool operator==(const TimeTrigger&) const = default;
};

struct SystemTrigger {
    SystemTriggerType TriggerType = SystemTriggerType::Invalid;
    bool OneShot = false;
    bool operator==(const SystemTrigger&) const = default;
};

// Fires when a background action of one of the program's notifications is chosen.
struct ToastNotificationActionTrigger {
    bool operator==(const ToastNotificationActionTrigger&) const = default;
};

using BackgroundTrigger = std::variant<TimeTrigger, SystemTrigger, ToastNotificationActionTrigger>;

struct SystemCondition {
    SystemConditionType ConditionType = SystemConditionType::Invalid;
    bool operator==(const SystemCondition&) const = default;
};

// What a run was started by, as the task sees it.
struct SystemTriggerDetails {
    SystemTriggerType TriggerType = SystemTriggerType::Invalid;
    bool operator==(const SystemTriggerDetails&) const = default;
};
struct ToastNotificationActionTriggerDetail {
    QString Argument; // the chosen action's argument
    bool operator==(const ToastNotificationActionTriggerDetail&) const = default;
};
// Nothing (a time trigger or the first run), a system trigger or a notification action.
using TriggerDetails = std::variant<std::monostate, SystemTriggerDetails, ToastNotificationActionTriggerDetail>;

} // namespace Quorvel::BrightmereApp::Platform::Tasks
