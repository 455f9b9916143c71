#include "platform/Storage/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Storage/SecureRandom.h"
#include "platform/Storage/StorageErrors.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

TemporaryFile CreateTemporaryFileIn(const QString& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QStringLiteral("%1/.brightmere-%2.tmp")
                                 .arg(folder == QLatin1String("/") ? QString() : folder)
                                 .arg(SecureRandomUInt32(), 8, 16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {path, FileDescriptor(fd)};
        if (errno != EEXIST) ThrowErrno(errno, QStringLiteral("Creating a temporary file in"), folder);
    }
    ThrowErrno(EEXIST, QStringLiteral("Creating a temporary file in"), folder);
}

void WriteAll(int fd, const char* data, qint64 size, const QString& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, QStringLiteral("Writing"), path);
        }
        data += n;
        size -= n;
    }
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    TemporaryFile temp = CreateTemporaryFileIn(folder);
    try {
        WriteAll(temp.fd.Get(), bytes.constData(), bytes.size(), temp.path);
        struct stat existing {};
        if (::stat(QFile::encodeName(path).constData(), &existing) == 0)
            ::fchmod(temp.fd.Get(), existing.st_mode & 07777);
        if (::fsync(temp.fd.Get()) != 0) ThrowErrno(errno, QStringLiteral("Flushing"), temp.path);
        if (const int error = temp.fd.Close()) ThrowErrno(error, QStringLiteral("Closing"), temp.path);
        if (::rename(QFile::encodeName(temp.path).constData(), QFile::encodeName(path).constData()) != 0)
            ThrowErrno(errno, QStringLiteral("Replacing"), path);
    } catch (...) {
        ::unlink(QFile::encodeName(temp.path).constData());
        throw;
    }
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
