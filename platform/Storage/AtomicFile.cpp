/*
 * Replaces and copies files so that a reader of the target sees either the old content or the
 * complete new one. The data goes to a randomly named temporary file in the target's folder, is
 * flushed to disk, and is then renamed over the target. On a failure along the way the temporary
 * file is deleted and the error is thrown on. For files left behind there are two clean-ups: a
 * list of paths removed at normal process exit, and a sweep that recognises old temporaries by
 * name.
 */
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
#include <vector>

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
    // Guards paths, which any thread may change and the exit handler empties.
    std::mutex mutex;
    std::set<std::string> paths;
};
// Allocated once and deliberately never deleted, so the exit handler can still use it whatever the
// order of destruction.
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

// The handler is registered once, however many paths follow. It runs on a return from main or on
// exit(), not when the process is killed, so SweepTemporaryFiles has to deal with what a kill
// leaves.
void RemoveAtExit(const QString& path) {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(RemoveOwnedFiles); });
    Owned& owned = OwnedFiles();
    std::lock_guard lock(owned.mutex);
    owned.paths.insert(QFile::encodeName(path).toStdString());
}

// Needed once a file is to stay. The path must be spelled as it was for RemoveAtExit, since the
// encoded names are compared; an unknown path is ignored.
void LetGoAtExit(const QString& path) {
    Owned& owned = OwnedFiles();
    std::lock_guard lock(owned.mutex);
    owned.paths.erase(QFile::encodeName(path).toStdString());
}

bool IsTemporaryFileName(const QString& name) {
    // The length is checked first, 12 + 8 + 4 = 24 characters, so the index in the loop below
    // stays within the name. ".brightmere-0a1b2c3d.tmp" passes, while the same name with "0A" does
    // not, as letters must be lower case.
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        !name.startsWith(kTemporaryPrefix) || !name.endsWith(kTemporarySuffix))
        return false;
    for (int i = 0; i < kTemporaryDigits; ++i) {
        const QChar c = name[kTemporaryPrefix.size() + i];
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))) return false;
    }
    return true;
}

// Subfolders are searched too. The time limit lets a caller spare files that are still being
// written: one changed exactly at olderThan stays. Files that cannot be removed are left out of
// the count without an error.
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
    // Only a name clash leads to another round with a new random number; any other error is thrown
    // at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Put together piece by piece: a folder name may hold "%1".
        const QString path = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + kTemporaryPrefix +
                             QStringLiteral("%1").arg(SecureRandomUInt32(), kTemporaryDigits, 16, QLatin1Char('0')) +
                             kTemporarySuffix;
        // O_EXCL makes the call fail when the name exists, even as a symbolic link, so no other
        // file is ever opened or cut short. The umask narrows 0666.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {path, FileDescriptor(fd)};
        if (errno != EEXIST) ThrowErrno(errno, QStringLiteral("Creating a temporary file in"), folder);
    }
    ThrowErrno(EEXIST, QStringLiteral("Creating a temporary file in"), folder);
}

// write may take fewer bytes than offered: if 4 of 10 are taken, the next round starts 4 further
// on with 6 left. A call interrupted by a signal is repeated.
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

namespace {

void CopyContent(int from, int to, const QString& source, const QString& target) {
    // The kernel copies (or shares the blocks) where both file systems allow it.
    for (;;) {
        // With null offsets the kernel moves both file positions along, so the loop below can
        // continue where this one stopped. One call asks for at most 1 GiB.
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n == 0) return;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        // These errors mean that the kernel cannot copy between these two files, not that the copy
        // failed for good, so plain reading and writing takes over.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) break;
        ThrowErrno(errno, QStringLiteral("Copying"), source);
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, QStringLiteral("Reading"), source);
        }
        if (n == 0) return;
        WriteAll(to, buffer.data(), n, target);
    }
}

// Flushes and closes the temporary file, keeping the permissions of the file
// it replaces, and renames it over `path`.
void Commit(TemporaryFile& temp, const QString& path) {
    struct stat existing {};
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. It must
    // happen before the descriptor is closed. Without an existing file the creation mode stays.
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0) ::fchmod(temp.fd.Get(), existing.st_mode & 07777);
    // Must come before the rename: otherwise a power cut could leave the final name pointing at
    // data that never reached the disk.
    if (::fsync(temp.fd.Get()) != 0) ThrowErrno(errno, QStringLiteral("Flushing"), temp.path);
    if (const int error = temp.fd.Close()) ThrowErrno(error, QStringLiteral("Closing"), temp.path);
    if (::rename(QFile::encodeName(temp.path).constData(), QFile::encodeName(path).constData()) != 0)
        ThrowErrno(errno, QStringLiteral("Replacing"), path);
}

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    // The temporary file has to share the target's folder, because rename cannot cross file
    // systems.
    const QString folder = QFileInfo(path).absolutePath();
    TemporaryFile temp = CreateTemporaryFileIn(folder);
    try {
        WriteAll(temp.fd.Get(), bytes.constData(), bytes.size(), temp.path);
        Commit(temp, path);
    } catch (...) {
        ::unlink(QFile::encodeName(temp.path).constData());
        throw;
    }
}

// Copies from the current position of the descriptor, which stays open and belongs to the caller.
// So does the returned file: it is flushed and closed, but the caller must rename or delete it.
QString CopyToTemporaryFileIn(int from, const QString& source, const QString& folder) {
    TemporaryFile temp = CreateTemporaryFileIn(folder);
    try {
        CopyContent(from, temp.fd.Get(), source, temp.path);
        if (::fsync(temp.fd.Get()) != 0) ThrowErrno(errno, QStringLiteral("Flushing"), temp.path);
        if (const int error = temp.fd.Close()) ThrowErrno(error, QStringLiteral("Closing"), temp.path);
    } catch (...) {
        ::unlink(QFile::encodeName(temp.path).constData());
        throw;
    }
    return temp.path;
}

void CopyFileAtomically(const QString& source, const QString& destination) {
    FileDescriptor from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!from.IsOpen()) ThrowErrno(errno, QStringLiteral("Opening"), source);
    const QByteArray temp =
        QFile::encodeName(CopyToTemporaryFileIn(from.Get(), source, QFileInfo(destination).absolutePath()));
    const QByteArray target = QFile::encodeName(destination);
    struct stat existing {};
    // Set by path, since the temporary file's descriptor is closed by now.
    if (::stat(target.constData(), &existing) == 0) ::chmod(temp.constData(), existing.st_mode & 07777);
    if (::rename(temp.constData(), target.constData()) != 0) {
        // Saved first, because unlink may overwrite errno.
        const int error = errno;
        ::unlink(temp.constData());
        ThrowErrno(error, QStringLiteral("Replacing"), destination);
    }
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
