#pragma once
#include <QCoroTask>

#include "platform/Tasks/BackgroundTypes.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

// May the program work in the background: allowed unless the user turned
// background work off on the task host. Failures (no host) reach the caller.
class BackgroundExecutionManager {
public:
    static QCoro::Task<BackgroundAccessStatus> RequestAccessAsync();
    // Drops every registration of the program; running tasks go on.
    static void RemoveAccess();
};

} // namespace Quorvel::BrightmereApp::Platform::Tasks
