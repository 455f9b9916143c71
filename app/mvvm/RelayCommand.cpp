/*
 * Stores an action and an optional test as function objects and calls them on request. The
 * parameterless constructor wraps its function in an action that ignores the argument.
 */
#include "app/mvvm/RelayCommand.h"

namespace Quorvel::BrightmereApp::Infrastructure {

RelayCommand::RelayCommand(Action execute, Test canExecute, QObject* parent)
    : QObject(parent), execute_(std::move(execute)), canExecute_(std::move(canExecute)) {}

RelayCommand::RelayCommand(std::function<void()> execute, QObject* parent)
    : RelayCommand([execute = std::move(execute)](const QVariant&) { execute(); }, {}, parent) {}

// Without a test the command can run for every parameter.
bool RelayCommand::canExecute(const QVariant& parameter) const { return !canExecute_ || canExecute_(parameter); }

void RelayCommand::execute(const QVariant& parameter) {
    if (execute_) execute_(parameter);
}

} // namespace Quorvel::BrightmereApp::Infrastructure
