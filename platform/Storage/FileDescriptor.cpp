#include "platform/Storage/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace Quorvel::BrightmereApp::Platform::Storage {

int FileDescriptor::Close() noexcept {
    if (fd_ < 0) return 0;
    // The descriptor is gone after close whatever it answers: never close twice.
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
}

void FileDescriptor::Reset() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
