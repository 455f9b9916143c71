#include "platform/System/HeapTuning.h"

#include <malloc.h>

namespace Quorvel::BrightmereApp::Platform::System {

void UseCompactHeap() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace Quorvel::BrightmereApp::Platform::System
