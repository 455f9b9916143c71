#pragma once
#include <functional>

class QNetworkAccessManager;

namespace Quorvel::BrightmereApp::Platform::Analytics {

// The client's own thread, with its own event loop and network access: the
// sending never needs the thread that asked for it, so a caller may block
// while it waits for the sending to end (Flush at the end of a background run)
// without holding up the replies.
class AnalyticsWorker {
public:
    // Runs the job on the worker thread, started on first use. False once the
    // worker has stopped (the process is ending): the job is then dropped.
    static bool Post(std::function<void()> job);
    static bool IsWorkerThread();
    // False once the worker has stopped; nothing it held resumes after that.
    static bool IsRunning();
    // The worker thread's network access; call it on that thread only.
    static QNetworkAccessManager* Network();
};

} // namespace Quorvel::BrightmereApp::Platform::Analytics
