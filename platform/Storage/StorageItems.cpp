/*
 * Implements files, folders, folder queries and whole-file input and output over POSIX calls. The
 * helpers at the top work synchronously on path strings; the asynchronous file and folder methods
 * copy the paths and options they need into a lambda and hand it to RunBlocking. Names given by a
 * caller pass ValidateItemName before they are joined to a folder, and failed system calls leave
 * through ThrowErrno. Items stand for a path and not for an open file, so what they name can
 * change or vanish between calls, and the helpers check it again.
 */
#include "platform/Storage/StorageItems.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Collation.h"
#include "platform/Storage/ItemName.h"
#include "platform/Storage/StorageErrors.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

using Threading::RunBlocking;

namespace {

// Converts to the bytes system calls take; ReadFolder uses the counterpart, decodeName, for names
// coming back.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The root already ends in its separator: "/" and "a" give "/a", not "//a".
QString Join(const QString& folder, const QString& name) {
    return folder == QLatin1String("/") ? QLatin1Char('/') + name : folder + QLatin1Char('/') + name;
}

// A relative path would depend on the process's current folder, so it is refused. Cleaning works
// on the text alone, without resolving links: "/a/../b/" becomes "/b".
QString CheckedAbsolute(const QString& path) {
    if (path.trimmed().isEmpty()) throw ArgumentException(QStringLiteral("The path is empty."), QStringLiteral("path"));
    if (!QDir::isAbsolutePath(path))
        throw ArgumentException(QStringLiteral("The path \"%1\" is not absolute.").arg(path), QStringLiteral("path"));
    return QDir::cleanPath(path);
}

// stat follows links, so the checks built on this judge a link's target. A dangling link fails
// with ENOENT, as a missing file does.
struct stat StatOrThrow(const QString& path, const char* action) {
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0) ThrowErrno(errno, QString::fromLatin1(action), path);
    return st;
}

// A folder that exists and may be listed.
QString CheckFolder(const QString& path) {
    const struct stat st = StatOrThrow(path, "Opening the folder");
    if (!S_ISDIR(st.st_mode))
        throw DirectoryNotFoundException(QStringLiteral("\"%1\" is not a folder.").arg(path), nullptr,
                                         HResults::PathNotFound);
    // Listing needs read permission and reaching the entries needs search permission. The stat
    // before this needs neither on the folder itself, so its success proves nothing about them.
    if (::access(Native(path).constData(), R_OK | X_OK) != 0)
        ThrowErrno(errno, QStringLiteral("Opening the folder"), path);
    return path;
}

// A regular file: anything else (a folder, a pipe, a device) is no file.
QString CheckFile(const QString& path) {
    // Only the type is tested here: a file without read permission passes and fails later, when it
    // is opened.
    const struct stat st = StatOrThrow(path, "Opening the file");
    if (!S_ISREG(st.st_mode))
        throw FileNotFoundException(QStringLiteral("\"%1\" is not a file.").arg(path), nullptr, HResults::FileNotFound);
    return path;
}

bool IsHidden(const QString& name) { return name.startsWith(QLatin1Char('.')); }

// Compares the file names, repeats the comparison with the second option off when they tie, and at
// last compares whole paths. That last step separates files of the same name in different folders,
// so the sorted order does not vary between runs.
bool NaturalLess(const QString& pathA, const QString& pathB) {
    const QString a = QFileInfo(pathA).fileName(), b = QFileInfo(pathB).fileName();
    int r = Compare(a, b, {true, true});
    if (r == 0) r = Compare(a, b, {true, false});
    if (r == 0) return pathA < pathB;
    return r < 0;
}

// isFolder and isFile describe what a link leads to, isLink the entry itself, so a link to a
// folder has both isFolder and isLink set. A pipe or device has neither isFolder nor isFile.
struct Entry {
    QString name;
    QString path;
    bool isFolder = false;
    bool isFile = false;
    bool isLink = false;
};

// The entries directly in a folder, links followed (a dangling link is
// neither file nor folder).
std::vector<Entry> ReadFolder(const QString& folder) {
    DIR* dir = ::opendir(Native(folder).constData());
    if (!dir) ThrowErrno(errno, QStringLiteral("Listing the folder"), folder);
    std::vector<Entry> out;
    while (dirent* d = ::readdir(dir)) {
        const QString name = QFile::decodeName(d->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        Entry e{name, Join(folder, name)};
        struct stat st {};
        // lstat looks at the link and stat at its target. A failure of either only leaves flags
        // false, so an entry deleted since readdir returned it does not end the listing.
        if (::lstat(Native(e.path).constData(), &st) == 0) e.isLink = S_ISLNK(st.st_mode);
        if (::stat(Native(e.path).constData(), &st) == 0) {
            e.isFolder = S_ISDIR(st.st_mode);
            e.isFile = S_ISREG(st.st_mode);
        }
        out.push_back(std::move(e));
    }
    ::closedir(dir);
    return out;
}

// readdir promises no order, so the paths are sorted before they become file objects.
std::vector<StorageFilePtr> ToFiles(std::vector<QString> paths) {
    std::sort(paths.begin(), paths.end(), NaturalLess);
    std::vector<StorageFilePtr> files;
    files.reserve(paths.size());
    for (auto& p : paths) files.push_back(std::make_shared<StorageFile>(std::move(p)));
    return files;
}

// Every folder below root, depth first. Hidden folders and links to folders
// are left out, so no folder is reached twice and no loop traps the listing
// (a folder seen before, by device and inode, as through a bind mount, is
// skipped too); folders that cannot be read are listed but not entered.
std::vector<QString> ListFoldersBelow(const QString& root) {
    std::vector<QString> out;
    std::set<std::pair<dev_t, ino_t>> seen;
    struct stat rootStat = StatOrThrow(root, "Listing the folder");
    // The root counts as seen from the start, so a bind mount of it further down is not walked
    // again.
    seen.insert({rootStat.st_dev, rootStat.st_ino});
    std::vector<QString> pending{root};
    bool first = true;
    while (!pending.empty()) {
        // Taking from the back makes the walk depth first, and a list instead of recursion keeps
        // deep trees off the call stack. The walk's order does not show, as the result is sorted
        // at the end.
        const QString folder = pending.back();
        pending.pop_back();
        std::vector<Entry> entries;
        try {
            entries = ReadFolder(folder);
        } catch (const Exception&) {
            // A folder below the root that fails here is already in the result, because it was
            // added before its own turn came.
            if (first) throw; // the root itself cannot be read
            continue;
        }
        first = false;
        for (const auto& e : entries) {
            if (!e.isFolder || e.isLink || IsHidden(e.name)) continue;
            struct stat st {};
            if (::stat(Native(e.path).constData(), &st) != 0) continue;
            // insert gives false for a pair already known. The device is part of the key because
            // inode numbers are unique only within one file system.
            if (!seen.insert({st.st_dev, st.st_ino}).second) continue;
            out.push_back(e.path);
            pending.push_back(e.path);
        }
    }
    std::sort(out.begin(), out.end(), NaturalLess);
    return out;
}

bool TypeMatches(const QString& name, const QStringList& fileTypes) {
    for (const QString& type : fileTypes) {
        if (type == QLatin1String("*")) return true;
        // The name must be longer than the type: ".jpg" matches "a.JPG" but not a file called just
        // ".jpg". An empty list of types matches nothing.
        if (!type.isEmpty() && name.size() > type.size() && name.endsWith(type, Qt::CaseInsensitive)) return true;
    }
    return false;
}

// "name (2).type", "name (3).type" … Put together piece by piece: a name may
// hold "%1", which a chain of arg() would fill in.
QString NumberedName(const QString& name, int n) {
    const QString number = QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    // The suffix is what follows the last dot, so "a.tar.gz" with 2 becomes "a.tar (2).gz", and
    // "notes" becomes "notes (2)".
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty()) return name + number;
    return name.left(name.size() - suffix.size() - 1) + number + QLatin1Char('.') + suffix;
}

// "name (2)", "name (3)" … for folders, whose names have no type.
QString NumberedFolderName(const QString& name, int n) {
    // "v1.2" becomes "v1.2 (2)" here, where NumberedName would give "v1 (2).2".
    return name + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
}

// Bounds the search for a free name: once "name (10000)" is taken too, the callers fail with
// AlreadyExists.
constexpr int kMaxUniqueNames = 10000;

// Gives `temp` the name `target` unless that name is taken; false when taken.
bool MoveNoReplace(const QString& temp, const QString& target) {
    // The kernel tests and renames in one step. A separate test for existence would leave a gap in
    // which another process could take the name and have its file overwritten.
    if (::renameat2(AT_FDCWD, Native(temp).constData(), AT_FDCWD, Native(target).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) return false;
    // These three values say that the flag or the call is not available here, which the hard link
    // below can make up for; anything else is a real failure.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) ThrowErrno(errno, QStringLiteral("Naming"), target);
    // A file system without the flag: a hard link fails the same way on a taken name.
    if (::link(Native(temp).constData(), Native(target).constData()) == 0) {
        ::unlink(Native(temp).constData());
        return true;
    }
    if (errno == EEXIST) return false;
    ThrowErrno(errno, QStringLiteral("Naming"), target);
}

// The result is ignored because this runs while another failure is already being passed on.
void RemoveQuietly(const QString& path) { ::unlink(Native(path).constData()); }

// Copies the data to a temporary file in the destination folder first and only then gives it its
// name, so nobody sees a half-written target and the rename stays within one file system. Returns
// the final path, which differs from the desired name when a number was added.
QString CopyFile(const QString& source, const QString& folder, const QString& desiredName, NameCollisionOption option) {
    CheckFolder(folder);
    FileDescriptor from(::open(Native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!from.IsOpen()) ThrowErrno(errno, QStringLiteral("Opening"), source);
    struct stat st {};
    // Asks the open descriptor and not the path, so the file tested is the very one that is
    // copied.
    if (::fstat(from.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        if (!S_ISREG(st.st_mode))
            throw FileNotFoundException(QStringLiteral("\"%1\" is not a file.").arg(source), nullptr,
                                        HResults::FileNotFound);
        ThrowErrno(error, QStringLiteral("Opening"), source);
    }
    const QString temp = CopyToTemporaryFileIn(from.Get(), source, folder);
    from.Close();
    try {
        QString target = Join(folder, desiredName);
        switch (option) {
        case NameCollisionOption::ReplaceExisting: {
            struct stat existing {};
            // rename refuses to put a file over a folder but would replace a link to one; stat
            // follows the link, so both are refused here.
            if (::stat(Native(target).constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
                ThrowErrno(EISDIR, QStringLiteral("Replacing"), target);
            // Swaps the file in one step: a reader opening the path gets either the old content or
            // the new, each whole.
            if (::rename(Native(temp).constData(), Native(target).constData()) != 0)
                ThrowErrno(errno, QStringLiteral("Replacing"), target);
            return target;
        }
        case NameCollisionOption::FailIfExists:
            if (!MoveNoReplace(temp, target)) ThrowErrno(EEXIST, QStringLiteral("Copying to"), target);
            return target;
        case NameCollisionOption::GenerateUniqueName:
            // The first round tries the plain name, later ones the numbered: "a.jpg", "a (2).jpg",
            // "a (3).jpg". A successful move claims the name in the same step.
            for (int n = 1; n <= kMaxUniqueNames; ++n) {
                target = Join(folder, n == 1 ? desiredName : NumberedName(desiredName, n));
                if (MoveNoReplace(temp, target)) return target;
            }
            ThrowErrno(EEXIST, QStringLiteral("Copying to"), Join(folder, desiredName));
        }
        // Reached only for a value outside the enumeration. It is thrown inside the try block so
        // that the temporary file is removed in this case too.
        throw ArgumentException(QStringLiteral("Unknown collision option."), QStringLiteral("option"));
    } catch (...) {
        // While a move has not succeeded the copy still has its temporary name, and it must not
        // stay behind in the destination folder.
        RemoveQuietly(temp);
        throw;
    }
}

// An existing file handed out for writing must be writable now (a running
// program's file, for one, is not).
QString OpenForWriting(const QString& path) {
    // Opening is the whole test. Without O_TRUNC the content stays as it is, and without O_CREAT a
    // file that has vanished is reported and not made again.
    FileDescriptor fd(::open(Native(path).constData(), O_RDWR | O_CLOEXEC));
    if (!fd.IsOpen()) ThrowErrno(errno, QStringLiteral("Opening"), path);
    return path;
}

QString CreateFile(const QString& folder, const QString& name, CreationCollisionOption option) {
    CheckFolder(folder);
    const QString path = Join(folder, name);
    auto createNew = [](const QString& p) {
        // O_EXCL joins the test and the creation into one step, so a name taken by someone else
        // gives EEXIST and their file is not opened. The lambda returns 0 or the errno; the umask
        // narrows the mode 0666.
        FileDescriptor fd(::open(Native(p).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        return fd.IsOpen() ? 0 : errno;
    };
    switch (option) {
    case CreationCollisionOption::FailIfExists:
        if (int e = createNew(path)) ThrowErrno(e, QStringLiteral("Creating"), path);
        return path;
    case CreationCollisionOption::OpenIfExists: {
        // The file can appear or vanish between the two calls. A missing file leads to creating
        // it, and EEXIST means that another process was faster, so the next round looks again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            struct stat st {};
            if (::stat(Native(path).constData(), &st) == 0) return OpenForWriting(CheckFile(path));
            if (errno != ENOENT) ThrowErrno(errno, QStringLiteral("Opening"), path);
            const int e = createNew(path);
            if (e == 0) return path;
            if (e != EEXIST) ThrowErrno(e, QStringLiteral("Creating"), path);
        }
        // Reached when each round found the file missing and yet could not create it, as with a
        // dangling link; CheckFile then reports what is there now.
        return OpenForWriting(CheckFile(path));
    }
    case CreationCollisionOption::ReplaceExisting: {
        struct stat st {};
        if (::stat(Native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            ThrowErrno(EISDIR, QStringLiteral("Replacing"), path);
        // Replacing means ending with an empty file at the same path, which the caller then fills.
        WriteFileAtomically(path, QByteArray());
        return path;
    }
    case CreationCollisionOption::GenerateUniqueName:
        for (int n = 1; n <= kMaxUniqueNames; ++n) {
            const QString candidate = Join(folder, n == 1 ? name : NumberedName(name, n));
            const int e = createNew(candidate);
            if (e == 0) return candidate;
            // Only a taken name leads to the next number. A missing permission, for one, would
            // fail for each candidate alike, so it ends the search at once.
            if (e != EEXIST) ThrowErrno(e, QStringLiteral("Creating"), candidate);
        }
        ThrowErrno(EEXIST, QStringLiteral("Creating"), path);
    }
    throw ArgumentException(QStringLiteral("Unknown collision option."), QStringLiteral("options"));
}

QString CreateFolder(const QString& parent, const QString& name, CreationCollisionOption option) {
    CheckFolder(parent);
    const QString path = Join(parent, name);
    auto makeNew = [](const QString& p) { return ::mkdir(Native(p).constData(), 0777) == 0 ? 0 : errno; };
    switch (option) {
    case CreationCollisionOption::FailIfExists:
        if (int e = makeNew(path)) ThrowErrno(e, QStringLiteral("Creating the folder"), path);
        return path;
    case CreationCollisionOption::OpenIfExists: {
        // Trying mkdir first avoids a gap between a test and the creation. EEXIST may also mean a
        // file of that name, which CheckFolder then refuses.
        const int e = makeNew(path);
        if (e == 0) return path;
        if (e != EEXIST) ThrowErrno(e, QStringLiteral("Creating the folder"), path);
        return CheckFolder(path);
    }
    case CreationCollisionOption::ReplaceExisting: {
        struct stat st {};
        // lstat judges a link as itself, so even a link to a folder is refused with AlreadyExists
        // and not replaced.
        if (::lstat(Native(path).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) ThrowErrno(EEXIST, QStringLiteral("Replacing the folder"), path);
            std::error_code ec;
            // Deletes the old folder with all it holds, past the trash. If this fails midway, some
            // of the content may already be gone. The error code keeps the call from throwing its
            // own exception type, and its value is an errno that ThrowErrno can translate.
            std::filesystem::remove_all(std::filesystem::path(Native(path).toStdString()), ec);
            if (ec) ThrowErrno(ec.value(), QStringLiteral("Replacing the folder"), path);
        }
        if (int e = makeNew(path)) ThrowErrno(e, QStringLiteral("Creating the folder"), path);
        return path;
    }
    case CreationCollisionOption::GenerateUniqueName:
        for (int n = 1; n <= kMaxUniqueNames; ++n) {
            const QString candidate = Join(parent, n == 1 ? name : NumberedFolderName(name, n));
            // mkdir creates the folder or reports the name as taken in one step, so two callers
            // searching at once cannot be given the same folder.
            const int e = makeNew(candidate);
            if (e == 0) return candidate;
            if (e != EEXIST) ThrowErrno(e, QStringLiteral("Creating the folder"), candidate);
        }
        ThrowErrno(EEXIST, QStringLiteral("Creating the folder"), path);
    }
    throw ArgumentException(QStringLiteral("Unknown collision option."), QStringLiteral("options"));
}

void DeleteItem(const QString& path, StorageDeleteOption option) {
    struct stat st {};
    // remove_all treats a missing item as success, so this call is what makes it a failure. lstat
    // lets a dangling link pass and be deleted.
    if (::lstat(Native(path).constData(), &st) != 0) ThrowErrno(errno, QStringLiteral("Deleting"), path);
    // When the trash cannot take the item, Default goes on to the permanent deletion below.
    if (option == StorageDeleteOption::Default && QFile::moveToTrash(path)) return;
    std::error_code ec;
    // Links are not followed: deleting a link leaves its target alone, and a folder goes with its
    // whole content.
    std::filesystem::remove_all(std::filesystem::path(Native(path).toStdString()), ec);
    if (ec) ThrowErrno(ec.value(), QStringLiteral("Deleting"), path);
}

QByteArray ReadWhole(const QString& path) {
    // Comes before the open, because opening a pipe for reading would wait until someone opened it
    // for writing.
    CheckFile(path);
    FileDescriptor fd(::open(Native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) ThrowErrno(errno, QStringLiteral("Opening"), path);
    QByteArray out;
    char buffer[65536];
    for (;;) {
        // read may return less than was asked for, so only 0 marks the end. A call interrupted by
        // a signal is simply repeated.
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, QStringLiteral("Reading"), path);
        }
        if (n == 0) break;
        out.append(buffer, n);
    }
    return out;
}

QString Decode(const QByteArray& bytes, UnicodeEncoding encoding) {
    QByteArray body = bytes;
    // A byte order mark overrides the encoding the caller named and is cut off. The bytes FF FE 41
    // 00 therefore give "A" even when UTF-8 was asked for; without a mark the caller's choice
    // counts.
    if (body.startsWith("\xEF\xBB\xBF")) {
        encoding = UnicodeEncoding::Utf8;
        body.remove(0, 3);
    } else if (body.startsWith("\xFF\xFE")) {
        encoding = UnicodeEncoding::Utf16LE;
        body.remove(0, 2);
    } else if (body.startsWith("\xFE\xFF")) {
        encoding = UnicodeEncoding::Utf16BE;
        body.remove(0, 2);
    }
    switch (encoding) {
    case UnicodeEncoding::Utf16LE: return QStringDecoder(QStringDecoder::Utf16LE).decode(body);
    case UnicodeEncoding::Utf16BE: return QStringDecoder(QStringDecoder::Utf16BE).decode(body);
    // Bytes that are not valid UTF-8 become replacement characters and do not raise a failure.
    default: return QString::fromUtf8(body);
    }
}

QByteArray Encode(const QString& text, UnicodeEncoding encoding) {
    // No byte order mark is written. AppendTextAsync depends on that, since a mark in the middle
    // of a file would be read back as a character of the text.
    switch (encoding) {
    case UnicodeEncoding::Utf16LE: return QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case UnicodeEncoding::Utf16BE: return QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    default: return text.toUtf8();
    }
}

void Append(const QString& path, const QByteArray& bytes) {
    CheckFile(path);
    // O_APPEND places each write at the end the file has at that moment, even when another process
    // appends too.
    FileDescriptor fd(::open(Native(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!fd.IsOpen()) ThrowErrno(errno, QStringLiteral("Opening"), path);
    WriteAll(fd.Get(), bytes.constData(), bytes.size(), path);
    // A successful write may have reached only the cache; this waits for the storage, and a late
    // device error surfaces here.
    if (::fdatasync(fd.Get()) != 0) ThrowErrno(errno, QStringLiteral("Flushing"), path);
}

} // namespace

// ---- IStorageItem

IStorageItem::IStorageItem(QString path) : path_(std::move(path)) {}

QString IStorageItem::Name() const { return QFileInfo(path_).fileName(); }

// Joins the first 16 hex digits of the parent path's SHA-256, a backslash and the name. Files of
// one name in two folders thus get different ids, and an id stays the same between runs while the
// path does, but changes when the item is moved.
QString IStorageItem::FolderRelativeId() const {
    const QString parent = QFileInfo(path_).path();
    const QByteArray key =
        QCryptographicHash::hash(parent.toUtf8(), QCryptographicHash::Sha256).toHex().left(16).toUpper();
    return QString::fromLatin1(key) + QLatin1Char('\\') + Name();
}

// Does not fail for a missing item: both calls then fail, and the answer is Normal with ReadOnly.
std::uint32_t IStorageItem::Attributes() const {
    std::uint32_t attributes = FileAttributes::Normal;
    struct stat st {};
    if (::stat(Native(path_).constData(), &st) == 0 && S_ISDIR(st.st_mode)) attributes |= FileAttributes::Directory;
    if (::access(Native(path_).constData(), W_OK) != 0) attributes |= FileAttributes::ReadOnly;
    return attributes;
}

QCoro::Task<> IStorageItem::DeleteAsync(StorageDeleteOption option) const {
    // The lambda holds its own copy of the path, so the item object may be destroyed before the
    // work is done.
    return RunBlocking([path = path_, option] { DeleteItem(path, option); });
}

// ---- StorageFolder
//
// The operations below hand their work, checks included, to RunBlocking
// and return its task without being coroutines themselves.

StorageFolderPtr StorageFolder::GetFolderFromPath(const QString& path) {
    // Cleaning comes before the check, so the folder keeps a path without a trailing slash, which
    // Name needs to find the last part.
    return std::make_shared<StorageFolder>(CheckFolder(CheckedAbsolute(path)));
}

QCoro::Task<StorageFolderPtr> StorageFolder::GetFolderFromPathAsync(const QString& path) {
    return RunBlocking([path] { return GetFolderFromPath(path); });
}

QCoro::Task<StorageFolderPtr> StorageFolder::GetFolderAsync(const QString& name) const {
    return RunBlocking([folder = Path(), name] {
        // Must come before the join: a name such as "../x" would otherwise lead out of this
        // folder.
        ValidateItemName(name, QStringLiteral("name"));
        return std::make_shared<StorageFolder>(CheckFolder(Join(folder, name)));
    });
}

QCoro::Task<StorageFilePtr> StorageFolder::GetFileAsync(const QString& name) const {
    return RunBlocking([folder = Path(), name] {
        ValidateItemName(name, QStringLiteral("name"));
        return std::make_shared<StorageFile>(CheckFile(Join(folder, name)));
    });
}

QCoro::Task<std::vector<StorageFilePtr>> StorageFolder::GetFilesAsync() const {
    return RunBlocking([folder = Path()] {
        std::vector<QString> paths;
        // Hidden files are included here, unlike in QueryFilesAsync, and so are links that lead to
        // a regular file.
        for (auto& e : ReadFolder(folder))
            if (e.isFile) paths.push_back(std::move(e.path));
        return ToFiles(std::move(paths));
    });
}

QCoro::Task<StorageFolderPtr> StorageFolder::CreateFolderAsync(const QString& desiredName,
                                                               CreationCollisionOption option) const {
    return RunBlocking([parent = Path(), desiredName, option] {
        ValidateItemName(desiredName, QStringLiteral("desiredName"));
        return std::make_shared<StorageFolder>(CreateFolder(parent, desiredName, option));
    });
}

QCoro::Task<StorageFilePtr> StorageFolder::CreateFileAsync(const QString& desiredName,
                                                           CreationCollisionOption option) const {
    return RunBlocking([folder = Path(), desiredName, option] {
        ValidateItemName(desiredName, QStringLiteral("desiredName"));
        return std::make_shared<StorageFile>(CreateFile(folder, desiredName, option));
    });
}

std::shared_ptr<FolderQuery> StorageFolder::CreateDeepFolderQuery() const {
    // Reads nothing yet; the walk starts when the query is first asked for something.
    return std::make_shared<FolderQuery>(Path());
}

QCoro::Task<std::vector<StorageFilePtr>> StorageFolder::QueryFilesAsync(const QStringList& fileTypes) const {
    return RunBlocking([folder = Path(), fileTypes] {
        std::vector<QString> paths;
        for (auto& e : ReadFolder(folder))
            if (e.isFile && !IsHidden(e.name) && TypeMatches(e.name, fileTypes)) paths.push_back(std::move(e.path));
        return ToFiles(std::move(paths));
    });
}

// ---- FolderQuery

QCoro::Task<std::shared_ptr<const std::vector<QString>>> FolderQuery::ListAsync() {
    // Keeps the query alive while the coroutine is suspended, even if the caller drops its last
    // pointer. The query must therefore be owned by a shared_ptr, as CreateDeepFolderQuery
    // arranges.
    auto self = shared_from_this();
    // The finished listing is kept, so the count and the pages asked for later describe the same
    // moment. Folders made afterwards show up only in a new query.
    if (!self->listed_) {
        auto listing = RunBlocking(
            [root = self->root_] { return std::make_shared<const std::vector<QString>>(ListFoldersBelow(root)); });
        self->listed_ = co_await std::move(listing);
    }
    auto listed = self->listed_; // co_return moves from an lvalue: hand out a copy
    co_return listed;
}

QCoro::Task<std::uint32_t> FolderQuery::GetItemCountAsync() {
    auto self = shared_from_this();
    auto listed = co_await self->ListAsync();
    co_return static_cast<std::uint32_t>(listed->size());
}

QCoro::Task<std::vector<StorageFolderPtr>> FolderQuery::GetFoldersAsync(std::uint32_t start, std::uint32_t count) {
    auto self = shared_from_this();
    auto listed = co_await self->ListAsync();
    std::vector<StorageFolderPtr> out;
    // The sum is widened before adding: in 32 bits a start of 10 with a count of UINT32_MAX would
    // wrap to 9 and give nothing. A start past the end gives an empty list.
    for (std::size_t i = start; i < listed->size() && i < std::size_t(start) + count; ++i)
        out.push_back(std::make_shared<StorageFolder>((*listed)[i]));
    co_return out;
}

QCoro::Task<std::vector<StorageFolderPtr>> FolderQuery::GetFoldersAsync() { return GetFoldersAsync(0, UINT32_MAX); }

// ---- StorageFile

StorageFilePtr StorageFile::GetFileFromPath(const QString& path) {
    return std::make_shared<StorageFile>(CheckFile(CheckedAbsolute(path)));
}

QCoro::Task<StorageFilePtr> StorageFile::GetFileFromPathAsync(const QString& path) {
    return RunBlocking([path] { return GetFileFromPath(path); });
}

QString StorageFile::DisplayName() const {
    const QString name = Name();
    const QString type = FileType();
    // Cuts off exactly what FileType returns, so the two together always make up the name:
    // "a.tar.gz" splits into "a.tar" and ".gz".
    return name.left(name.size() - type.size());
}

QString StorageFile::FileType() const {
    const QString name = Name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place marks a hidden file and not a type, so ".profile" has none. The
    // returned type includes its dot.
    return dot > 0 ? name.mid(dot) : QString();
}

QCoro::Task<StorageFolderPtr> StorageFile::GetParentAsync() const {
    return RunBlocking(
        [parent = QFileInfo(Path()).path()] { return std::make_shared<StorageFolder>(CheckFolder(parent)); });
}

QCoro::Task<StorageFilePtr> StorageFile::CopyAsync(const StorageFolder& destination, const QString& desiredName,
                                                   NameCollisionOption option) const {
    return RunBlocking([source = Path(), folder = destination.Path(), desiredName, option] {
        ValidateItemName(desiredName, QStringLiteral("desiredName"));
        return std::make_shared<StorageFile>(CopyFile(source, folder, desiredName, option));
    });
}

QCoro::Task<StorageFilePtr> StorageFile::RenameAsync(const QString& desiredName) const {
    return RunBlocking([source = Path(), desiredName] {
        ValidateItemName(desiredName, QStringLiteral("desiredName"));
        const QString target = Join(QFileInfo(source).path(), desiredName);
        // A taken name is a failure and never overwritten. This object keeps the old path, which
        // no longer exists after a success; the caller goes on with the returned file.
        if (!MoveNoReplace(source, target)) ThrowErrno(EEXIST, QStringLiteral("Renaming to"), target);
        return std::make_shared<StorageFile>(target);
    });
}

// ---- FileIO

QCoro::Task<QByteArray> FileIO::ReadBufferAsync(const StorageFile& file) {
    return RunBlocking([path = file.Path()] { return ReadWhole(path); });
}

QCoro::Task<QString> FileIO::ReadTextAsync(const StorageFile& file, UnicodeEncoding encoding) {
    return RunBlocking([path = file.Path(), encoding] { return Decode(ReadWhole(path), encoding); });
}

QCoro::Task<> FileIO::AppendTextAsync(const StorageFile& file, const QString& contents, UnicodeEncoding encoding) {
    // The text is encoded while the lambda is made, before the work is handed over, so the task
    // holds the bytes and needs no reference to the caller's string.
    return RunBlocking([path = file.Path(), bytes = Encode(contents, encoding)] { Append(path, bytes); });
}

QCoro::Task<> FileIO::WriteBufferAsync(const StorageFile& file, const QByteArray& bytes) {
    // Replaces the whole content, whereas AppendTextAsync adds to the existing file in place.
    return RunBlocking([path = file.Path(), bytes] { WriteFileAtomically(path, bytes); });
}

QCoro::Task<QByteArray> StreamReference::ReadAllAsync() const {
    return RunBlocking([path = path_] { return ReadWhole(path); });
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
