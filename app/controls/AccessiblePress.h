#pragma once

namespace Quorvel::BrightmereApp::Controls {

// Makes a screen reader's or an automation tool's press (and toggle) on any
// button of the window do what a click does: Qt 6.4's accessible press on a
// Qt Quick button emits nothing, and its toggle flips a switch without the
// toggled signal the pages store on. Installed once, before the first window.
void InstallAccessiblePress();

} // namespace Quorvel::BrightmereApp::Controls
