#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Infrastructure {

// A command a button or menu entry binds to: QML calls execute(parameter)
// after it asked canExecute(parameter). Execute does not ask the test
// itself; the bound control does.
class RelayCommand : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Commands are made by their view models.")
public:
    using Action = std::function<void(const QVariant& parameter)>;
    using Test = std::function<bool(const QVariant& parameter)>;

    explicit RelayCommand(Action execute, Test canExecute = {}, QObject* parent = nullptr);
    // An action that takes no parameter (the parameter is ignored).
    explicit RelayCommand(std::function<void()> execute, QObject* parent = nullptr);

    Q_INVOKABLE bool canExecute(const QVariant& parameter = {}) const;
    Q_INVOKABLE void execute(const QVariant& parameter = {});

    bool CanExecute(const QVariant& parameter) const { return canExecute(parameter); }
    void Execute(const QVariant& parameter) { execute(parameter); }

    // Nothing in the program raises it; controls may still listen.
    Platform::Event<> CanExecuteChanged;

private:
    Action execute_;
    Test canExecute_;
};

} // namespace Quorvel::BrightmereApp::Infrastructure
