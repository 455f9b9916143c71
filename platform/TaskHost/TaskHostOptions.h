#pragma once
#include <QString>
#include <chrono>

namespace Quorvel::BrightmereApp::Platform::TaskHost {

struct TaskHostOptions {
    QString TaskProgram; // the task process: brightmere-task
    QString AppProgram;  // the window, started for a foreground action when it cannot be activated
    QString Version;     // the installed program's version
    QString StorePath;   // empty: RegistrationStore::DefaultPath()
    std::chrono::milliseconds CancelGrace{5000};
    std::chrono::minutes RunLimit{30};
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
