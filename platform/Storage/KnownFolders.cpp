#include "platform/Storage/KnownFolders.h"

#include <QDir>
#include <QProcess>
#include <cstdlib>

#include "platform/Exception.h"
#include "platform/Paths.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
QString HomeFolder() {
    const char* home = std::getenv("HOME");
    return QDir::cleanPath(home && *home ? QFile::decodeName(home) : QDir::homePath());
}
} // namespace

QString KnownFolders::PicturesLibraryPath() {
    const QString home = HomeFolder();
    QProcess tool;
    tool.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("PICTURES")}, QIODevice::ReadOnly);
    if (tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0) {
        const QString answer = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
        if (QDir::isAbsolutePath(answer) && QDir::cleanPath(answer) != home) return QDir::cleanPath(answer);
    } else {
        tool.kill();
        tool.waitForFinished(1000);
    }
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
