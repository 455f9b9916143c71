#pragma once

namespace Quorvel::BrightmereApp::Platform::System {

// Whether the machine has a GPU that draws for programs: a DRM render node
// (/dev/dri/renderD*). Without one, OpenGL is drawn on the CPU (Mesa's
// llvmpipe), at a far higher cost in memory than a renderer made for that.
bool HasRenderNode();

} // namespace Quorvel::BrightmereApp::Platform::System
