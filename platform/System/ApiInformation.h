#pragma once
#include <QString>
#include <QtGlobal>

namespace Quorvel::BrightmereApp::Platform::System {

// Which optional platform features this build offers, asked by the names the
// program's feature checks use. The answers come from a fixed table: what our
// platform layer provides, nothing probed at run time.
class ApiInformation {
public:
    // The trigger of a notification's background action.
    static constexpr const char* ToastNotificationActionTriggerType =
        "Windows.ApplicationModel.Background.ToastNotificationActionTrigger";

    static bool IsApiContractPresent(const QString& contractName, quint16 majorVersion, quint16 minorVersion = 0);
    static bool IsTypePresent(const QString& typeName);
    static bool IsPropertyPresent(const QString& typeName, const QString& propertyName);
};

} // namespace Quorvel::BrightmereApp::Platform::System
