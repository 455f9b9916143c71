#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform::Analytics {

// Only one process at a time sends the shared queue, so that no record goes
// out twice. An exclusive lock on a file: a holder that dies releases it.
class UploadLock {
public:
    explicit UploadLock(const QString& path);
    ~UploadLock();
    UploadLock(const UploadLock&) = delete;
    UploadLock& operator=(const UploadLock&) = delete;

    // Takes the lock without waiting; false when another holder has it.
    bool TryAcquire();
    void Release();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace Quorvel::BrightmereApp::Platform::Analytics
