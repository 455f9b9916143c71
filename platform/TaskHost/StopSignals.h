#pragma once
#include <functional>

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread's event
// loop (the handler itself only writes to a pipe).
void OnStopSignal(std::function<void()> stop);

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
