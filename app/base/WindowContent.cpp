/*
 * Holds the root frame in one atomic, non-owning pointer, so threads can read it without a lock.
 */
#include "app/base/WindowContent.h"

#include <atomic>

namespace Quorvel::BrightmereApp {

namespace {
std::atomic<IRootFrame*> current{nullptr};
}

IRootFrame* WindowContent::Current() { return current.load(); }
void WindowContent::SetCurrent(IRootFrame* frame) { current.store(frame); }

} // namespace Quorvel::BrightmereApp
