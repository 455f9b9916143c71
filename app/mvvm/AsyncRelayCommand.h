#pragma once
#include <QCoroTask>
#include <functional>

#include "app/mvvm/RelayCommand.h"
#include "core/Enums/ExceptionCode.h"

namespace Quorvel::BrightmereApp::Infrastructure {

// A command whose action starts an asynchronous operation and returns at its
// first suspension. Nobody awaits the operation, so a failure is caught and
// reported under the owner's code and scope instead of being lost. A second
// execute while the first still runs starts a second run.
class AsyncRelayCommand : public RelayCommand {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Commands are made by their view models.")
public:
    using Operation = std::function<QCoro::Task<>(QVariant parameter)>;

    AsyncRelayCommand(std::function<QCoro::Task<>()> operation, Core::Enums::ExceptionCode code, QString scope = {},
                      QObject* parent = nullptr);
    AsyncRelayCommand(Operation operation, Core::Enums::ExceptionCode code, QString scope = {},
                      QObject* parent = nullptr);
};

} // namespace Quorvel::BrightmereApp::Infrastructure
