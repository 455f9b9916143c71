/*
 * Answers a platform question once per process and rewrites menu state names.
 */
#include "app/controls/ControlHelpers.h"

#include "platform/System/ApiInformation.h"

namespace Quorvel::BrightmereApp::Controls {

bool ControlHelpers::IsXamlRootPresent() {
    static const bool present = Platform::System::ApiInformation::IsPropertyPresent(
        QStringLiteral("Windows.UI.Xaml.UIElement"), QStringLiteral("XamlRoot"));
    return present;
}

QString ControlHelpers::openUpStateName(const QString& stateName) {
    static const QString openDown = QStringLiteral("OpenDown");
    if (stateName.isEmpty() || !stateName.endsWith(openDown)) return stateName;
    // 8 is the length of "OpenDown": "MenuOpenDown" has 12 characters, keeps the first 4 and
    // becomes "MenuOpenUp".
    return stateName.left(stateName.size() - 8) + QStringLiteral("OpenUp");
}

} // namespace Quorvel::BrightmereApp::Controls
