#pragma once
#include <QString>

#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

class KnownFolders {
public:
    // The user's Pictures folder: what user-dirs.dirs names (as
    // `xdg-user-dir PICTURES` answers), or ~/Pictures when it names no folder
    // of its own (an XDG folder set to the home folder itself is switched off).
    static QString PicturesLibraryPath();
    // That folder; fails as StorageFolder::GetFolderFromPath does when it is
    // missing or cannot be listed.
    static StorageFolderPtr PicturesLibrary();
    // The same, made first when it does not exist yet (a new account whose
    // XDG folders were never created); fails when it cannot be made.
    static StorageFolderPtr CreatePicturesLibrary();
};

class ApplicationFolders {
public:
    // The program's own folder for its files (Paths::LocalFolder()).
    static StorageFolderPtr LocalFolder();
    // The folder for temporary files (Paths::CacheDir()).
    static StorageFolderPtr TemporaryFolder();
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
