#pragma once

namespace Quorvel::BrightmereApp::Tasks {

// The task component's start-up: plugs the health checks into the health
// engine and the scheduler diagnostics into the support tickets. Once per
// process; a failure leaves it to the next call.
class Startup {
public:
    static void Initialize();
};

} // namespace Quorvel::BrightmereApp::Tasks
