#pragma once
#include <QCoroTask>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "core/Storage/IStorageProvider.h"
#include "platform/Exception.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Core::Storage {

// The next-file choice over the user's folders. One instance serves one
// choice at a time (a random choice keeps the folder it walks).
class WindowsStorageProvider final : public IStorageProvider {
public:
    // isRecursive: the subfolders of each folder of the map take part too.
    explicit WindowsStorageProvider(bool isRecursive);

    // While true, files held only in part on this device are never chosen.
    bool IsCloudFileProviderDisabled() const { return cloudFileProviderDisabled_; }
    void SetIsCloudFileProviderDisabled(bool value) { cloudFileProviderDisabled_ = value; }

    QCoro::Task<IFilePtr> GetNextRandomFileAsync(FolderMap* folders, QString currentFileName,
                                                 QStringList fileTypeFilter) override;
    QCoro::Task<IFilePtr> GetNextFileByOrderAsync(const FolderMap* folders, QString currentFolderName,
                                                  QString currentFileName, QStringList fileTypeFilter) override;

    // Whether a storage failure deserves a report: not when there is none, nor
    // for a full disk.
    static bool IsNeedToTrackException(const Platform::Exception* exception);
    static bool IsNeedToTrackException(std::exception_ptr exception);

    // A number in [from, to) from the cryptographic source; fails with
    // ArgumentOutOfRangeException when the range is empty.
    static std::uint32_t GetRandomIndex(std::uint32_t from, std::uint32_t to);

private:
    using FolderPtr = Platform::Storage::StorageFolderPtr;
    using FilePtr = Platform::Storage::StorageFilePtr;

    QCoro::Task<FolderPtr> ResolveAsync(QString key, std::optional<QString> value);
    QCoro::Task<IFilePtr> WalkRootAsync(QString currentFileName, QStringList fileTypes);
    QCoro::Task<std::uint32_t> GetFoldersCountAsync(FolderPtr folder, bool recursive);
    QCoro::Task<FolderPtr> GetRecursiveFolderAsync(FolderPtr folder, std::uint32_t index);
    QCoro::Task<std::vector<FolderPtr>> GetRecursiveFoldersAsync(FolderPtr folder);
    QCoro::Task<std::vector<FolderPtr>> GetOrderedFolderAndSubFoldersAsync(FolderPtr folder);
    QCoro::Task<std::vector<FolderPtr>> GetOrderedFolderAndSubFoldersAsync(QString key, std::optional<QString> value,
                                                                           bool recursive);
    QCoro::Task<std::vector<FilePtr>> GetFilesAsync(FolderPtr folder, QStringList fileTypes);
    QCoro::Task<FilePtr> TryGetRandomFileAsync(FolderPtr folder, QStringList fileTypes, QString excludedId);
    QCoro::Task<IFilePtr> ChooseInFolderListAsync(std::vector<FolderPtr> folders, QString currentFolderName,
                                                  QString currentFileName, QStringList fileTypes);
    bool PassesCloudFilter(const Platform::Storage::StorageFile& file) const;
    std::shared_ptr<Platform::Storage::FolderQuery> QueryFor(const FolderPtr& folder);

    const bool isRecursive_;
    std::atomic<bool> cloudFileProviderDisabled_{false};
    // The folder a random choice is walking, and its subfolder query; null
    // outside such a walk.
    FolderPtr rootFolder_;
    std::shared_ptr<Platform::Storage::FolderQuery> rootQuery_;
};

} // namespace Quorvel::BrightmereApp::Core::Storage
