#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Tasks::Internal {

// What the first task object of a process sets up: the privacy setting, the
// reports (source BackgroundTask, named after that first class), the task
// component, the data layer and the imaging layer. Runs once; a failure
// passes to the caller and leaves it to the next object.
class ProcessStartup {
public:
    static void RunOnce(const QString& taskClassName);
    static bool IsDone();
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
