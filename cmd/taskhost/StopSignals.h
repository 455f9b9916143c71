#pragma once
#include <functional>

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread's event
// loop (the handler itself only writes to a pipe).
void OnStopSignal(std::function<void()> stop);
