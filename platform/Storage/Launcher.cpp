#include "platform/Storage/Launcher.h"

#include <QDir>
#include <QProcess>

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
bool OpenWithXdgOpen(const QString& path) {
    // An absolute path cannot be taken for an option of xdg-open.
    if (!QDir::isAbsolutePath(path)) return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QDir::cleanPath(path)});
}
} // namespace

QCoro::Task<bool> Launcher::LaunchFolderAsync(const StorageFolder& folder) { co_return OpenWithXdgOpen(folder.Path()); }

QCoro::Task<bool> Launcher::LaunchFolderPathAsync(const QString& folderPath, const StorageFile*) {
    co_return OpenWithXdgOpen(folderPath);
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
