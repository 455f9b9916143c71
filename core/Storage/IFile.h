#pragma once
#include <QCoroTask>
#include <QString>
#include <memory>

#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Core::Storage {

// A folder as the storage layer hands it out.
class IFolder {
public:
    virtual ~IFolder() = default;
    virtual QString Name() const = 0;
    virtual QString DisplayName() const = 0;
    virtual QString Path() const = 0;
    virtual QString FolderRelativeId() const = 0;
};

// A file as the storage layer hands it out to the pictures layer.
class IFile {
public:
    virtual ~IFile() = default;
    virtual QString Name() const = 0;
    virtual QString DisplayName() const = 0;
    virtual QString Path() const = 0;
    virtual QString FileType() const = 0;
    virtual QString FolderRelativeId() const = 0;
    // A placeholder whose content lives with a cloud provider.
    virtual bool IsLocallyIncomplete() const = 0;
    // The folder the file was found in, or null.
    virtual std::shared_ptr<IFolder> ParentFolder() const = 0;
    virtual void DeferUpdates() = 0;
    virtual QCoro::Task<Platform::Storage::FileUpdateStatus> CompleteUpdatesAsync() = 0;
    // True when a copy under desiredFileName exists afterwards.
    virtual QCoro::Task<bool> CopyAsync(Platform::Storage::StorageFolderPtr destination, QString desiredFileName,
                                        Platform::Storage::NameCollisionOption option) = 0;
    virtual QCoro::Task<> AppendTextAsync(QString contents, Platform::Storage::UnicodeEncoding encoding) = 0;
    virtual QCoro::Task<QString> ReadTextAsync(Platform::Storage::UnicodeEncoding encoding) = 0;
    virtual Platform::Storage::StreamReference GetRandomAccessStream() const = 0;
    // Never fails; reports what it cannot delete.
    virtual QCoro::Task<> TryDeleteAsync(Platform::Storage::StorageDeleteOption option) = 0;
};

using IFilePtr = std::shared_ptr<IFile>;
using IFolderPtr = std::shared_ptr<IFolder>;

} // namespace Quorvel::BrightmereApp::Core::Storage
