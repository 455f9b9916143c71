#pragma once
#include <QStringList>

namespace Quorvel::BrightmereApp::Pages {

// The window's composition: registers every page's QML component with the
// shell's page registry and connects every hook through which the shell's
// parts reach the pages, the dialogs and the theme.
void RegisterPages();

// The hooks the window needs that are still at their empty default, by name.
// Empty once RegisterPages ran and the first activation made the theme
// service (which connects the theme's own hooks).
QStringList UnsetHooks();

} // namespace Quorvel::BrightmereApp::Pages
