#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "platform/OrderedMap.h"
#include "platform/Storage/ImageMetadata.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Core {

// Every folder-access token the settings use, once for each use.
using GetUsedStorageItemTokens = std::function<QStringList()>;

} // namespace Quorvel::BrightmereApp::Core

namespace Quorvel::BrightmereApp::Core::Helpers {

// The program's door to files and folders: the local folder, the Pictures
// folder and the user's folders. The operations whose names begin with Try
// never fail: they answer null (an empty list, or nothing) and report the
// failures that matter.
class StorageHelper {
public:
    using StorageFolderPtr = Platform::Storage::StorageFolderPtr;
    using StorageFilePtr = Platform::Storage::StorageFilePtr;
    using IStorageItemPtr = Platform::Storage::IStorageItemPtr;
    using FileTypeChoices = Platform::OrderedMap<QString, QStringList>;
    using ImageProperties = Platform::OrderedMap<QString, QVariant>;

    // ---- files and folders

    // The subfolder or file of that name; null for a blank name (nothing
    // reported) and whenever it cannot be had (nothing reported).
    static QCoro::Task<StorageFolderPtr> TryGetFolderAsync(StorageFolderPtr folder, QString name);
    static QCoro::Task<StorageFilePtr> TryGetFileAsync(StorageFolderPtr folder, QString name);
    // Every file directly in the folder; empty when they cannot be listed.
    static QCoro::Task<std::vector<StorageFilePtr>> TryGetFilesAsync(StorageFolderPtr folder);
    // Null for a blank path; a missing or forbidden folder is not reported
    // (SRH010 for any other failure, a path that is not absolute among them).
    static QCoro::Task<StorageFolderPtr> TryGetFolderFromPathAsync(QString path);
    // Null for a blank path; every failure, a missing file included, is
    // reported (SRH022).
    static QCoro::Task<StorageFilePtr> TryGetFileFromPathAsync(QString path);
    // A missing item is not reported; other failures are (SRH006, SRH001) when
    // isTelemetryEnabled.
    static QCoro::Task<> TryDeleteItemAsync(IStorageItemPtr item, Platform::Storage::StorageDeleteOption option,
                                            bool isTelemetryEnabled);
    static QCoro::Task<StorageFolderPtr> TryCreateFolderAsync(StorageFolderPtr parent, QString desiredName,
                                                              Platform::Storage::CreationCollisionOption options);
    // Tries again after short waits when the creation fails: up to ten times
    // while the file is busy, three times for other failures (SRH005 when it
    // gives up).
    static QCoro::Task<StorageFilePtr> TryCreateFileAsync(StorageFolderPtr folder, QString desiredName,
                                                          Platform::Storage::CreationCollisionOption options);
    static StorageFolderPtr TryGetPicturesLibrary();

    // ---- access tokens

    // Fails with ArgumentNullException ("item") for no item; null when the list
    // cannot take it (SRH018).
    static QString AddToFutureAccessList(IStorageItemPtr item);
    static QCoro::Task<IStorageItemPtr> GetItemFromFutureAccessListAsync(QString token);
    // Removes the token only while the settings use it at most n times.
    static void RemoveFromFutureAccessList(const QString& token, int n);
    static QCoro::Task<bool> CheckingUserRightsAsync(QString folderPath);
    // For a folder-map entry: a "$v1-" key stands for its path, any other key
    // is a token.
    static QCoro::Task<bool> CheckingUserRightsAsync(QString key, QString path);

    // ---- pickers and the file manager

    // Null when the user chose nothing (always, in a process without a window).
    static QCoro::Task<StorageFilePtr> OpenFileAsync(QStringList filterTypeChoices);
    static QCoro::Task<StorageFilePtr> ChooseFileAsync(FileTypeChoices fileTypeChoices, QString suggestedFileName);
    static QCoro::Task<bool> OpenInFileExplorerAsync(StorageFolderPtr folder);
    static QCoro::Task<bool> OpenInFileExplorerAsync(StorageFilePtr file);

    // ---- picture metadata

    // The named properties the file holds; none for no file. Failures pass on.
    static QCoro::Task<std::optional<ImageProperties>> GetImageMetadataAsync(StorageFilePtr file,
                                                                             QStringList properties);
    // Writes the entries with a name and a value into the file in place; never
    // fails (SRH015, SRH013, SRH014).
    static QCoro::Task<> AddImageMetadataAsync(StorageFilePtr file,
                                               std::optional<Platform::Storage::BitmapPropertySet> metadata);
    static QCoro::Task<> WriteImageMetadataAsync(Platform::Storage::ImageMetadataEditor& encoder,
                                                 std::optional<Platform::Storage::BitmapPropertySet> metadata);

    // Set by the data start-up; read by RemoveFromFutureAccessList.
    static GetUsedStorageItemTokens UsedStorageItemTokens;
};

} // namespace Quorvel::BrightmereApp::Core::Helpers
