#pragma once

namespace Quorvel::BrightmereApp::Platform::System {

// A background run decodes and fits large pictures on many threads; glibc
// gives each thread's allocations a heap of its own and keeps what they free,
// so the process would end far above what it really uses. Two heaps are
// enough for a run that mostly waits on one picture at a time. Call before
// any thread starts.
void UseCompactHeap();

} // namespace Quorvel::BrightmereApp::Platform::System
