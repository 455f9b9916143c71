#pragma once

namespace Quorvel::BrightmereApp::Data::Pictures {

// With what a picture is asked to bring its files up to date.
struct PictureRefreshFlags {
    // The display size or the fitting changed: make the fitted files again.
    bool throwByDisplaySizeChange = false;
    // The target's text overlay changed: make the fitted files and previews
    // again; the target's current picture is then not written.
    bool throwByOverlayChange = false;
    // Make the picture file and every derived file again.
    bool force = false;
};

} // namespace Quorvel::BrightmereApp::Data::Pictures
