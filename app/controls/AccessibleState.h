#pragma once

namespace Quorvel::BrightmereApp::Controls {

// Makes every item of the window tell a screen reader whether it is enabled:
// Qt 6.4's accessible Qt Quick item reports each one enabled and focusable,
// whatever its own (or an ancestor's) enabled says. Installed once, before
// the first window.
void InstallAccessibleState();

} // namespace Quorvel::BrightmereApp::Controls
