#pragma once
#include <optional>

namespace Quorvel::BrightmereApp::Platform::System {

// The program's window as its screen shows it.
struct ViewMetrics {
    double VisibleHeight = 0;         // device-independent pixels
    double RawPixelsPerViewPixel = 1; // the screen's scale
};

class CurrentView {
public:
    // The active (else first visible) top-level window of a GUI process, read
    // on the GUI thread; none without a GUI, a window or a screen.
    static std::optional<ViewMetrics> Get();
};

} // namespace Quorvel::BrightmereApp::Platform::System
