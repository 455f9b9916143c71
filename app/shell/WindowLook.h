#pragma once

namespace Quorvel::BrightmereApp::Themes {

// What every window of the program looks like, set before the first QML
// engine: Qt Quick Controls' Fusion style, and icons from the desktop's
// theme with Adwaita where the platform names none or lacks a symbol
// (offscreen, other desktops); and its buttons pressed through the
// accessibility bus as a click presses them.
void PrepareWindowLook();

} // namespace Quorvel::BrightmereApp::Themes
