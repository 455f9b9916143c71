#pragma once
#include "core/Storage/IFile.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::Storage {

// The IFolder over a platform folder.
class WindowsFolder final : public IFolder {
public:
    // Fails with ArgumentNullException ("folder") for no folder.
    explicit WindowsFolder(Platform::Storage::StorageFolderPtr folder);
    QString Name() const override { return folder_->Name(); }
    QString DisplayName() const override { return folder_->DisplayName(); }
    QString Path() const override { return folder_->Path(); }
    QString FolderRelativeId() const override { return folder_->FolderRelativeId(); }
    const Platform::Storage::StorageFolderPtr& Folder() const { return folder_; }

private:
    Platform::Storage::StorageFolderPtr folder_;
};

// The IFile over a platform file, with the folder the caller found it in.
class WindowsFile final : public IFile {
public:
    // Fails with ArgumentNullException ("file") for no file; no folder gives
    // no parent folder.
    WindowsFile(Platform::Storage::StorageFilePtr file, Platform::Storage::StorageFolderPtr folder = nullptr);

    QString Name() const override { return file_->Name(); }
    QString DisplayName() const override { return file_->DisplayName(); }
    QString Path() const override { return file_->Path(); }
    QString FileType() const override { return file_->FileType(); }
    QString FolderRelativeId() const override { return file_->FolderRelativeId(); }
    bool IsLocallyIncomplete() const override;
    std::shared_ptr<IFolder> ParentFolder() const override { return parent_; }
    void DeferUpdates() override;
    QCoro::Task<Platform::Storage::FileUpdateStatus> CompleteUpdatesAsync() override;
    // Copies through a temporary file in destination that then takes the
    // desired name; a file of another name there is never touched. A failure
    // of the file's provider becomes CloudFileProviderException, a full disk
    // gives false, other failures pass on.
    QCoro::Task<bool> CopyAsync(Platform::Storage::StorageFolderPtr destination, QString desiredFileName,
                                Platform::Storage::NameCollisionOption option) override;
    QCoro::Task<> AppendTextAsync(QString contents, Platform::Storage::UnicodeEncoding encoding) override;
    QCoro::Task<QString> ReadTextAsync(Platform::Storage::UnicodeEncoding encoding) override;
    Platform::Storage::StreamReference GetRandomAccessStream() const override;
    QCoro::Task<> TryDeleteAsync(Platform::Storage::StorageDeleteOption option) override;

    const Platform::Storage::StorageFilePtr& File() const { return file_; }

private:
    Platform::Storage::StorageFilePtr file_;
    std::shared_ptr<IFolder> parent_;
};

} // namespace Quorvel::BrightmereApp::Core::Storage
