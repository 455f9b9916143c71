#pragma once
#include <QCoroTask>
#include <QString>

#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

// Opens folders in the user's file manager through xdg-open (started with an
// argument list, never through a shell).
class Launcher {
public:
    // True when xdg-open was started for the folder.
    static QCoro::Task<bool> LaunchFolderAsync(const StorageFolder& folder);
    // The same for a folder path; xdg-open cannot select an item, so the file
    // to select only tells which folder to open. A path that is not absolute
    // gives false.
    static QCoro::Task<bool> LaunchFolderPathAsync(const QString& folderPath,
                                                   const StorageFile* itemToSelect = nullptr);
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
