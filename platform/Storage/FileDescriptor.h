#pragma once
#include <utility>

namespace Quorvel::BrightmereApp::Platform::Storage {

// An open file descriptor, owned: it is closed when its owner goes, on every
// failure path included. Moves, never copies.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(); }

    int Get() const noexcept { return fd_; }
    bool IsOpen() const noexcept { return fd_ >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int Release() noexcept { return std::exchange(fd_, -1); }
    // Closes it now and says how that went: 0, or the errno of close, which
    // for a file just written can be the first word of a failed write.
    int Close() noexcept;

private:
    void Reset() noexcept;
    int fd_ = -1;
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
