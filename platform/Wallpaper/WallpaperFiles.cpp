/*
 * Gives each wallpaper change a numbered copy in one folder and clears out the old copies. Stage
 * comes first, then the desktop is asked, then Keep or Discard follows with the path Stage
 * returned. No counter is stored: the numbers are read back from the file names each time, so the
 * folder's content is the whole state.
 */
#include "platform/Wallpaper/WallpaperFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "platform/Paths.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/StorageErrors.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {

struct Numbered {
    qint64 number;
    QString path;
};

// The staged copies of a target, oldest first.
std::vector<Numbered> StagedFiles(WallpaperTarget target) {
    // At most 18 digits, so that each number fits a qint64. Other names in the folder are ignored
    // and therefore never deleted by Keep.
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{1,18})(\\.[A-Za-z0-9]+)?$").arg(TargetName(target)));
    std::vector<Numbered> files;
    const QDir dir(WallpaperFiles::Folder());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const auto match = pattern.match(info.fileName());
        if (match.hasMatch()) files.push_back({match.captured(1).toLongLong(), info.absoluteFilePath()});
    }
    // Sorted by value, because by name "background-10" would come before "background-9".
    std::sort(files.begin(), files.end(), [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    return files;
}

} // namespace

QString TargetName(WallpaperTarget target) {
    return target == WallpaperTarget::Lockscreen ? QStringLiteral("lockscreen") : QStringLiteral("background");
}

QString WallpaperFiles::Folder() { return Paths::LocalFolder() + QStringLiteral("/Wallpaper"); }

QString WallpaperFiles::Stage(WallpaperTarget target, const QString& source) {
    // Checked before the folder is made, so a missing source or a directory fails without leaving
    // anything behind.
    if (!QFileInfo(source).isFile()) Storage::ThrowErrno(ENOENT, QStringLiteral("Reading"), source);
    if (!QDir().mkpath(Folder())) Storage::ThrowErrno(EACCES, QStringLiteral("Creating"), Folder());
    const auto existing = StagedFiles(target);
    // One above the highest number, so gaps are not filled: with copies 3 and 7 the next is 8.
    const qint64 next = existing.empty() ? 1 : existing.back().number + 1;
    // Only a plain extension is kept; the desktops read the content anyway.
    QString suffix = QFileInfo(source).suffix().toLower();
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,8}$"));
    // "photo.PNG" keeps "png"; a name without an extension or with one such as "jpg_large" gets
    // "jpg".
    if (!plain.match(suffix).hasMatch()) suffix = QStringLiteral("jpg");
    const QString path = QStringLiteral("%1/%2-%3.%4").arg(Folder(), TargetName(target)).arg(next).arg(suffix);
    // The kernel copies (or shares the blocks): the picture never passes
    // through this process.
    Storage::CopyFileAtomically(source, path);
    return path;
}

void WallpaperFiles::Keep(WallpaperTarget target, const QString& staged) {
    // StagedFiles gives absolute paths, so the argument must be made absolute to compare equal.
    const QString keptPath = QFileInfo(staged).absoluteFilePath();
    auto files = StagedFiles(target);
    const auto kept = std::find_if(files.begin(), files.end(), [&](const Numbered& f) { return f.path == keptPath; });
    // A path that is not among the staged copies deletes nothing. With 5, 6, 7 and 8 present and 8
    // kept, 5 and 6 go and 7 stays; copies newer than the kept one are not touched.
    if (kept == files.end()) return;
    // The newest before it stays: the desktop may still be showing it.
    for (auto it = files.begin(); it != kept; ++it)
        if (std::next(it) != kept) QFile::remove(it->path);
}

void WallpaperFiles::Discard(const QString& staged) { QFile::remove(staged); }

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
