#pragma once

namespace Quorvel::BrightmereApp::Pages {

// Registers every page's QML component with the shell's page registry.
void RegisterPages();

} // namespace Quorvel::BrightmereApp::Pages
