/*
 * Turns an asynchronous operation into the plain action that RelayCommand stores and calls. Both
 * constructors end in Start, whose lambda begins the operation and hands its task to
 * FireAndForget.
 */
#include "app/mvvm/AsyncRelayCommand.h"

#include "core/Threading/FireAndForget.h"

namespace Quorvel::BrightmereApp::Infrastructure {

namespace {
RelayCommand::Action Start(AsyncRelayCommand::Operation operation, Core::Enums::ExceptionCode code, QString scope) {
    return [operation = std::move(operation), code, scope = std::move(scope)](const QVariant& parameter) {
        Core::Threading::FireAndForget(operation(parameter), code, scope);
    };
}
} // namespace

// The explicit Operation wrapper drops the parameter and selects the other constructor.
AsyncRelayCommand::AsyncRelayCommand(std::function<QCoro::Task<>()> operation, Core::Enums::ExceptionCode code,
                                     QString scope, QObject* parent)
    : AsyncRelayCommand(Operation([operation = std::move(operation)](QVariant) { return operation(); }), code,
                        std::move(scope), parent) {}

// The empty test keeps canExecute true, even while a run is in progress.
AsyncRelayCommand::AsyncRelayCommand(Operation operation, Core::Enums::ExceptionCode code, QString scope,
                                     QObject* parent)
    : RelayCommand(Start(std::move(operation), code, std::move(scope)), {}, parent) {}

} // namespace Quorvel::BrightmereApp::Infrastructure
