#include "platform/System/ApiInformation.h"

#include <array>
#include <utility>

namespace Quorvel::BrightmereApp::Platform::System {

namespace {
struct Contract {
    const char* name;
    quint16 major;
    quint16 minor;
};

// The universal contract at version 14 selects the current layout and leaves
// live tiles alone (there are none here). No Store contract: the Store
// stand-ins answer as a device without the Store does.
constexpr std::array kContracts{
    Contract{"Windows.Foundation.UniversalApiContract", 14, 0},
};

// Notification actions are served by the task host.
constexpr std::array kTypes{
    ApiInformation::ToastNotificationActionTriggerType,
};

constexpr std::array kProperties{
    std::pair{"Windows.UI.Xaml.UIElement", "XamlRoot"},
};
} // namespace

bool ApiInformation::IsApiContractPresent(const QString& contractName, quint16 majorVersion, quint16 minorVersion) {
    for (const auto& c : kContracts)
        if (contractName == QLatin1String(c.name))
            return majorVersion < c.major || (majorVersion == c.major && minorVersion <= c.minor);
    return false;
}

bool ApiInformation::IsTypePresent(const QString& typeName) {
    for (const char* t : kTypes)
        if (typeName == QLatin1String(t)) return true;
    return false;
}

bool ApiInformation::IsPropertyPresent(const QString& typeName, const QString& propertyName) {
    for (const auto& [type, property] : kProperties)
        if (typeName == QLatin1String(type) && propertyName == QLatin1String(property)) return true;
    return false;
}

} // namespace Quorvel::BrightmereApp::Platform::System
