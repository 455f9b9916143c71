#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Storage/FolderMap.h"
#include "core/Storage/IFile.h"

namespace Quorvel::BrightmereApp::Core::Storage {

// The next picture file over a folder map.
class IStorageProvider {
public:
    virtual ~IStorageProvider() = default;
    // A file of one of the types, at random, never the file shown last
    // (currentFileName, its FolderRelativeId); null when no folder has another
    // one. Entries of `folders` that gave no folder or no file are removed
    // from it. A null map stands for an empty one.
    virtual QCoro::Task<IFilePtr> GetNextRandomFileAsync(FolderMap* folders, QString currentFileName,
                                                         QStringList fileTypeFilter) = 0;
    // The file after the one shown last in the order of the folders and of
    // their files; null when the folders hold no file. `folders` must be given.
    virtual QCoro::Task<IFilePtr> GetNextFileByOrderAsync(const FolderMap* folders, QString currentFolderName,
                                                          QString currentFileName, QStringList fileTypeFilter) = 0;
};

} // namespace Quorvel::BrightmereApp::Core::Storage
