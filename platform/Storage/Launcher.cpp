/*
 * Both launch methods end in one helper that starts xdg-open and reports only whether the process
 * started, not whether a window appeared.
 */
#include "platform/Storage/Launcher.h"

#include <QDir>
#include <QProcess>

#include "platform/System/ImagingEnvironment.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
bool OpenWithXdgOpen(const QString& path) {
    // An absolute path cannot be taken for an option of xdg-open.
    if (!QDir::isAbsolutePath(path)) return false;
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({QDir::cleanPath(path)});
    opener.setProcessEnvironment(System::ChildProcessEnvironment());
    // A detached child outlives this QProcess object, so nothing here waits for it or learns its
    // exit code.
    return opener.startDetached();
}
} // namespace

QCoro::Task<bool> Launcher::LaunchFolderAsync(const StorageFolder& folder) { co_return OpenWithXdgOpen(folder.Path()); }

QCoro::Task<bool> Launcher::LaunchFolderPathAsync(const QString& folderPath, const StorageFile*) {
    co_return OpenWithXdgOpen(folderPath);
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
