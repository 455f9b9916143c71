#include "platform/Storage/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Storage/SecureRandom.h"
#include "platform/Storage/StorageErrors.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
// ".brightmere-" + eight hex digits + ".tmp"
const QLatin1String kTemporaryPrefix(".brightmere-");
const QLatin1String kTemporarySuffix(".tmp");
constexpr int kTemporaryDigits = 8;

// Kept for the whole process: the exit handler runs after static objects may
// have gone.
struct Owned {
    std::mutex mutex;
    std::set<std::string> paths;
};
Owned& OwnedFiles() {
    static auto* owned = new Owned();
    return *owned;
}

void RemoveOwnedFiles() {
    Owned& owned = OwnedFiles();
    std::lock_guard lock(owned.mutex);
    for (const std::string& path : owned.paths) ::unlink(path.c_str());
    owned.paths.clear();
}
} // namespace

void RemoveAtExit(const QString& path) {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(RemoveOwnedFiles); });
    Owned& owned = OwnedFiles();
    std::lock_guard lock(owned.mutex);
    owned.paths.insert(QFile::encodeName(path).toStdString());
}

void LetGoAtExit(const QString& path) {
    Owned& owned = OwnedFiles();
    std::lock_guard lock(owned.mutex);
    owned.paths.erase(QFile::encodeName(path).toStdString());
}

bool IsTemporaryFileName(const QString& name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        !name.startsWith(kTemporaryPrefix) || !name.endsWith(kTemporarySuffix))
        return false;
    for (int i = 0; i < kTemporaryDigits; ++i) {
        const QChar c = name[kTemporaryPrefix.size() + i];
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))) return false;
    }
    return true;
}

int SweepTemporaryFiles(const QString& folder, const QDateTime& olderThan) {
    int removed = 0;
    // Symbolic links are not followed: only what lies in the folder itself.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!IsTemporaryFileName(info.fileName()) || info.lastModified() >= olderThan) continue;
        if (QFile::remove(info.filePath())) ++removed;
    }
    return removed;
}

TemporaryFile CreateTemporaryFileIn(const QString& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Put together piece by piece: a folder name may hold "%1".
        const QString path = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + kTemporaryPrefix +
                             QStringLiteral("%1").arg(SecureRandomUInt32(), kTemporaryDigits, 16, QLatin1Char('0')) +
                             kTemporarySuffix;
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
