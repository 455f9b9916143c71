#pragma once
#include <QCoroTask>

namespace Quorvel::BrightmereApp::Tasks::Helpers {

class TasksHelper {
public:
    // May the program work in the background; false when the task host says
    // no or cannot be asked (only the first such failure of a process is reported).
    static QCoro::Task<bool> HasAccessAsync();
    // Background runs render without a display here, so always true.
    static bool IsXamlRenderingSupported() { return true; }
};

} // namespace Quorvel::BrightmereApp::Tasks::Helpers
