#include "platform/System/HeapTuning.h"

#include <malloc.h>

namespace Quorvel::BrightmereApp::Platform::System {

void UseCompactHeap() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
    // Picture buffers (a few hundred KiB to tens of MiB) are mapped for
    // themselves and go back to the system when freed: left to glibc, the
    // threshold grows past them after the first one and they pile up in
    // the heaps.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

} // namespace Quorvel::BrightmereApp::Platform::System
