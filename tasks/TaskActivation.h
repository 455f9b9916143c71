#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "tasks/EntryClasses.h"

namespace Quorvel::BrightmereApp::Tasks {

// From an entry point to its class: how a task process starts the class the
// task host named.
class TaskActivation {
public:
    // Whether the entry point is one of the component's classes.
    static bool IsKnown(const QString& entryPoint);
    // Whether the entry point's runs read the display's size (so that its
    // process needs the display server; the others never ask it anything).
    static bool ReadsDisplaySize(const QString& entryPoint);
    // Starts the class's run; none when the entry point is unknown. The
    // handle is null when the class declined the run.
    static std::optional<RunHandle> Activate(const QString& entryPoint, TaskInstancePtr taskInstance);
};

} // namespace Quorvel::BrightmereApp::Tasks
