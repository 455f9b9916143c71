#include "core/Threading/FireAndForget.h"

#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Core::Threading {

namespace {
QCoro::Task<> Run(QCoro::Task<> task, Enums::ExceptionCode code, QString scope, std::function<void()> done,
                  std::shared_ptr<void> guard) {
    try {
        co_await std::move(task);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), code, scope);
    }
    if (done) {
        try {
            done();
        } catch (...) {
            Telemetry::TrackException(std::current_exception(), code, scope);
        }
    }
    guard.reset();
}
} // namespace

void FireAndForget(QCoro::Task<> task, Enums::ExceptionCode code, QString scope, std::function<void()> done,
                   std::shared_ptr<void> guard) {
    // A dropped QCoro task runs on and frees itself when it ends.
    [[maybe_unused]] auto detached = Run(std::move(task), code, std::move(scope), std::move(done), std::move(guard));
}

} // namespace Quorvel::BrightmereApp::Core::Threading
