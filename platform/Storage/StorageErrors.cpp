/*
 * Translates errno values into the program's storage failures. HResultFromErrno picks the code and
 * ThrowErrno adds the exception type and a message, so a caller can tell failures apart by either;
 * the two switches must stay in step.
 */
#include "platform/Storage/StorageErrors.h"

#include <cerrno>
#include <cstring>

namespace Quorvel::BrightmereApp::Platform::Storage {

qint32 HResultFromErrno(int error) {
    // Several causes may share a code: a read-only file system counts as AccessDenied just as a
    // missing permission does. Values not listed give Fail.
    switch (error) {
    case ENOENT: return HResults::FileNotFound;
    case ENOTDIR: return HResults::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return HResults::AccessDenied;
    case ENOSPC:
    case EDQUOT: return HResults::DiskFull;
    case EEXIST:
    case ENOTEMPTY: return HResults::AlreadyExists;
    case ENAMETOOLONG: return HResults::FileNameTooLong;
    case EISDIR: return HResults::NotADirectory;
    case EBUSY: return HResults::SharingViolation;
    case EAGAIN: return HResults::LockViolation;
    case ETXTBSY: return HResults::MappedSectionOpen;
    case EINVAL: return HResults::InvalidName;
    // A network or FUSE mount whose server went away: the file's provider is not running.
    case ENOTCONN:
    case EHOSTDOWN:
    case ESHUTDOWN:
    case ENXIO: return HResults::CloudProviderNotRunning;
    case EIO: return HResults::DeviceError;
    default: return HResults::Fail;
    }
}

void ThrowErrno(int error, const QString& action, const QString& path) {
    const qint32 code = HResultFromErrno(error);
    const QString message =
        QStringLiteral("%1 \"%2\" failed: %3").arg(action, path, QString::fromLocal8Bit(std::strerror(error)));
    // Only these kinds have a type of their own. ENOSPC, for example, leaves as a plain
    // IOException, and its code DiskFull is what tells it apart.
    switch (error) {
    case ENOENT: throw FileNotFoundException(message, nullptr, code);
    case ENOTDIR: throw DirectoryNotFoundException(message, nullptr, code);
    case EACCES:
    case EPERM:
    case EROFS: throw UnauthorizedAccessException(message, nullptr, code);
    default: throw IOException(message, nullptr, code);
    }
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
