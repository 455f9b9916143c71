#pragma once
#include <QMetaEnum>
#include <QObject>
#include <QString>

namespace Quorvel::BrightmereApp::Tasks::Enums {
Q_NAMESPACE

// What a background run does after its run decision.
enum class ActionToExecute { None = 0, Task = 1, DisplayResolutionChange = 2, TaskAndDisplayResolutionChange = 3 };
Q_ENUM_NS(ActionToExecute)

// The outcome of a task's work and of a run; the member names are what the
// task record's end reason and the run's usage event carry.
enum class TaskExecutionStatus {
    Running = 0,
    Succeeded = 1,
    Failed = 2,
    Cancelled = 3,
    PartiallySucceeded = 4,
    Skipped = 5
};
Q_ENUM_NS(TaskExecutionStatus)

// The outcome of one step of a task's work.
enum class ActionExecutionStatus { Failed = 0, Succeeded = 1, PartiallySucceeded = 2 };
Q_ENUM_NS(ActionExecutionStatus)

template <typename E>
QString ToString(E value) {
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
}

} // namespace Quorvel::BrightmereApp::Tasks::Enums
