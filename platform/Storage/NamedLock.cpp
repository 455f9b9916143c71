/*
 * Builds a counting lock between processes out of flock on small files. The constructor turns the
 * name into a file base and settles the number of slots through the first slot's file; an acquire
 * then walks the slots and keeps the first one whose flock succeeds. The open descriptor is the
 * hold itself: its number is kept in holds_ and serves as the handle given to the caller. One
 * mutex guards holds_ and closed_, and after Close an acquire or release fails while Held still
 * answers.
 */
#include "platform/Storage/NamedLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/StorageErrors.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
// A file name that keeps every name apart (" a" and "a" differ) and cannot
// leave the runtime folder: unusual characters are percent-encoded, long
// names are hashed.
QString FileBaseFor(const QString& name) {
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArray(), QByteArray("/")));
    // A leading dot would give a hidden file or a folder reference: ".." becomes "%2E.".
    if (encoded.startsWith(QLatin1Char('.'))) encoded.replace(0, 1, QStringLiteral("%2E"));
    // Encoding can triple the length of a name, and file systems commonly stop at 255 bytes. The
    // hash is 64 hex digits, which leaves room for the slot's suffix.
    if (encoded.size() > 180)
        encoded = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
    return QDir(Paths::RuntimeDir()).filePath(encoded);
}

int OpenSlot(const QString& path) {
    // O_CLOEXEC keeps started programs from inheriting the descriptor; an inherited copy would
    // keep the slot held after this process had died.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

QString SlotPath(const QString& base, int slot) {
    // For the base "x", slot 0 is "x.lock" and slot 2 is "x.2.lock".
    return slot == 0 ? base + QStringLiteral(".lock") : QStringLiteral("%1.%2.lock").arg(base).arg(slot);
}

// The first slot's file carries the number of slots. It is written whole under
// a temporary name and linked into place, so no opener reads it half-written.
int FixSlots(const QString& base, int wanted) {
    const QString path = SlotPath(base, 0);
    const QByteArray encodedPath = QFile::encodeName(path);
    TemporaryFile temp = CreateTemporaryFileIn(QDir(Paths::RuntimeDir()).path());
    const QByteArray text = QByteArray::number(wanted) + '\n';
    bool linked = false;
    try {
        WriteAll(temp.fd.Get(), text.constData(), text.size(), temp.path);
        temp.fd.Close();
        // link fails with EEXIST instead of replacing, so of several openers racing here one sets
        // the count and the others read it below.
        linked = ::link(QFile::encodeName(temp.path).constData(), encodedPath.constData()) == 0;
        if (!linked && errno != EEXIST) ThrowErrno(errno, QStringLiteral("Creating the lock"), path);
    } catch (...) {
        ::unlink(QFile::encodeName(temp.path).constData());
        throw;
    }
    ::unlink(QFile::encodeName(temp.path).constData());
    if (linked) return wanted;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // The stored number wins over the wanted one: if the file says 1, an opener that asks for
        // 4 gets 1 as well.
        const int slots = existing.readLine(32).trimmed().toInt(&ok);
        if (ok && slots >= 0 && slots <= 1024) return slots;
    }
    return wanted; // unreadable: the caller's count
}
} // namespace

NamedLock::NamedLock(const QString& name, int slots) : base_(FileBaseFor(name)) { slots_ = FixSlots(base_, slots); }

NamedLock::~NamedLock() { Close(); }

bool NamedLock::TryAcquire() { return TryAcquireHold() >= 0; }

int NamedLock::TryAcquireHold() {
    std::lock_guard lock(mutex_);
    if (closed_) throw ObjectDisposedException(QStringLiteral("The lock has been closed."));
    for (int slot = 0; slot < slots_; ++slot) {
        const QString path = SlotPath(base_, slot);
        FileDescriptor fd(OpenSlot(path));
        if (!fd.IsOpen() && errno == ENOENT) {
            // The runtime folder went away (a clean-up, a new session): the
            // lock lives on in a new one.
            const QString folder = QFileInfo(path).absolutePath();
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            fd = FileDescriptor(OpenSlot(path));
        }
        if (!fd.IsOpen()) ThrowErrno(errno, QStringLiteral("Opening the lock"), path);
        // LOCK_NB makes a held slot answer at once with EWOULDBLOCK, and the loop goes on to the
        // next slot.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            // From here on holds_ owns the descriptor, and Release or Close must close it.
            const int hold = fd.Release();
            holds_.push_back(hold);
            return hold;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) ThrowErrno(error, QStringLiteral("Taking the lock"), path);
    }
    return -1;
}

QCoro::Task<> NamedLock::AcquireAsync(std::chrono::milliseconds poll) {
    while (!TryAcquire()) {
        // The mutex is not held during this pause, so another thread can release a hold meanwhile.
        QCoro::Task<> pause = Delay::Wait(poll);
        co_await pause;
    }
}

bool NamedLock::Release() {
    std::lock_guard lock(mutex_);
    if (closed_) throw ObjectDisposedException(QStringLiteral("The lock has been closed."));
    if (holds_.empty()) return false;
    const int fd = holds_.back();
    holds_.pop_back();
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return true;
}

bool NamedLock::Release(int hold) {
    std::lock_guard lock(mutex_);
    if (closed_) throw ObjectDisposedException(QStringLiteral("The lock has been closed."));
    const auto found = std::find(holds_.begin(), holds_.end(), hold);
    if (hold < 0 || found == holds_.end()) return false;
    // Forgotten before it is closed, under the same mutex: the kernel may give the number to the
    // next file opened.
    holds_.erase(found);
    ::flock(hold, LOCK_UN);
    ::close(hold);
    return true;
}

void NamedLock::Close() {
    std::lock_guard lock(mutex_);
    for (int fd : holds_) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    holds_.clear();
    // A second call finds holds_ empty and changes nothing, so the destructor may follow an
    // explicit Close.
    closed_ = true;
}

int NamedLock::Held() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(holds_.size());
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
