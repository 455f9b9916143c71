/*
 * Finds the folders the program works in and hands them out as StorageFolder objects. The Pictures
 * path comes from the user's user-dirs.dirs when that names a usable folder, and otherwise falls
 * back to Pictures under the home folder. It is worked out anew on each call, so an edited setting
 * counts from the next call on. Every folder handed out has passed through GetFolderFromPath.
 */
#include "platform/Storage/KnownFolders.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "platform/Exception.h"
#include "platform/Paths.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
QString HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to Qt's answer. Cleaning turns "/home/u/" into "/home/u",
    // so that the later comparison with the home folder holds.
    return QDir::cleanPath(home && *home ? QFile::decodeName(home) : QDir::homePath());
}

// The Pictures folder that user-dirs.dirs names, read as xdg-user-dir reads
// it but without starting a process: shell assignments of a quoted path that
// starts with "$HOME" or "/", the last one counting; empty for none.
QString XdgPicturesDir(const QString& home) {
    QFile file(Paths::ConfigHome() + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QLatin1String key("XDG_PICTURES_DIR=");
    QString found;
    while (!file.atEnd()) {
        const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
        if (!line.startsWith(key)) continue;
        const QString quoted = line.mid(key.size());
        if (!quoted.startsWith(QLatin1Char('"'))) continue;
        QString value;
        bool closed = false;
        // Starts behind the opening quote. A backslash makes the next character literal, so an
        // escaped quote does not end the value; text after the closing quote is ignored.
        for (qsizetype i = 1; i < quoted.size() && !closed; ++i) {
            if (quoted[i] == QLatin1Char('\\') && i + 1 < quoted.size()) value += quoted[++i];
            else if (quoted[i] == QLatin1Char('"')) closed = true;
            else value += quoted[i];
        }
        if (!closed) continue;
        // Replaces the five characters of "$HOME": with the home folder /home/u, "$HOME/Photos"
        // becomes /home/u/Photos.
        if (value.startsWith(QLatin1String("$HOME"))) value = home + value.mid(5);
        if (value.startsWith(QLatin1Char('/'))) found = value;
    }
    return found;
}
} // namespace

QString KnownFolders::PicturesLibraryPath() {
    const QString home = HomeFolder();
    const QString answer = XdgPicturesDir(home);
    if (QDir::isAbsolutePath(answer) && QDir::cleanPath(answer) != home) return QDir::cleanPath(answer);
    return home + QStringLiteral("/Pictures");
}

StorageFolderPtr KnownFolders::PicturesLibrary() { return StorageFolder::GetFolderFromPath(PicturesLibraryPath()); }

StorageFolderPtr KnownFolders::CreatePicturesLibrary() {
    const QString path = PicturesLibraryPath();
    if (!QDir().mkpath(path))
        throw UnauthorizedAccessException(QStringLiteral("The Pictures folder \"%1\" cannot be made.").arg(path));
    return StorageFolder::GetFolderFromPath(path);
}

StorageFolderPtr ApplicationFolders::LocalFolder() { return StorageFolder::GetFolderFromPath(Paths::LocalFolder()); }

StorageFolderPtr ApplicationFolders::TemporaryFolder() { return StorageFolder::GetFolderFromPath(Paths::CacheDir()); }

} // namespace Quorvel::BrightmereApp::Platform::Storage
