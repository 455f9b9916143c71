/*
 * Lists /dev/dri and judges by file name alone, without opening a device; a folder that cannot be
 * opened sets the error code and ends in false, not in an exception.
 */
#include "platform/System/GraphicsDevice.h"

#include <filesystem>

namespace Quorvel::BrightmereApp::Platform::System {

bool HasRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

} // namespace Quorvel::BrightmereApp::Platform::System
