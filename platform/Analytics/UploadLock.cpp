/*
 * Takes an exclusive flock on the file at path_ without waiting; fd_ holds a descriptor exactly
 * while the lock is held, and -1 otherwise.
 */
#include "platform/Analytics/UploadLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Quorvel::BrightmereApp::Platform::Analytics {

UploadLock::UploadLock(const QString& path) : path_(path) {}

UploadLock::~UploadLock() { Release(); }

bool UploadLock::TryAcquire() {
    if (fd_ >= 0) return true;
    int fd = ::open(path_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Closing on failure leaves fd_ at -1, so a later TryAcquire starts afresh.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void UploadLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace Quorvel::BrightmereApp::Platform::Analytics
