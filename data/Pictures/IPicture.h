#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "data/Pictures/ForwardTypes.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureFormat.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Data::Pictures {

class IPictureProvider;

// A picture record as every layer above the data layer sees it. The picture
// layer implements it; the settings keep it as the composite value of Save.
class IPicture {
public:
    virtual ~IPicture() = default;

    virtual Pictures::PictureType PictureType() const = 0;
    virtual QString FileName() const = 0;
    virtual QString BackgroundFileName() const = 0;
    virtual QString LockscreenFileName() const = 0;
    virtual QString PreviewFileName() const = 0;
    virtual QString PreviewBackgroundFileName() const = 0;
    virtual QString PreviewLockscreenFileName() const = 0;
    virtual QString ToastPreviewFileName() const = 0;
    virtual QString TileWidePreviewFileName() const = 0;
    virtual QString TileSquarePreviewFileName() const = 0;
    virtual QDateTime CreateDate() const = 0;
    virtual QDateTime ExpireDate() const = 0;
    virtual bool IsExpired() const = 0;
    virtual QString Description() const = 0;
    virtual QUrl DescriptionLink() const = 0;
    virtual QString FormattedDescription() const = 0;
    virtual QString FormattedResolution() const = 0;
    virtual QString Resolution() const = 0;
    virtual bool HasNotificationHint() const = 0;
    virtual void SetHasNotificationHint(bool value) = 0;
    virtual QUrl TileWidePreviewUri() const = 0;
    virtual QUrl TileSquarePreviewUri() const = 0;
    virtual QUrl ToastPreviewUri() const = 0;
    virtual QUrl BackgroundPreviewUri() const = 0;
    virtual QUrl LockscreenPreviewUri() const = 0;
    virtual QUrl PreviewUri() const = 0;
    virtual QUrl PictureUri() const = 0;
    // None when the picture has no format yet.
    virtual std::optional<PictureFormat> Format() const = 0;
    virtual QString RootDirectoryPath() const = 0;
    virtual QString LocalFileName() const = 0;
    virtual QUrl LocalFilePath() const = 0;
    virtual void SetLocalFilePath(const QUrl& value) = 0;
    virtual std::shared_ptr<IPictureProvider> Provider() const = 0;

    // The fitted files of the targets; null when there is none.
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>> GetBackgroundFileAsync() = 0;
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>> GetLockscreenFileAsync() = 0;
    virtual void OverrideStartDate(const QDateTime& date) = 0;
    // The picture at its own pixel size; a null image when there is none.
    virtual QCoro::Task<QImage> GetWriteableBitmapAsync(Core::Enums::NetworkConstraint networkConstraint) = 0;
    // The stored form of the record; its "PictureType" key names the kind.
    virtual Platform::CompositeValue Save() const = 0;
    // Both give the cached picture file, or null when it cannot be had.
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>>
    InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile> file, bool force) = 0;
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>>
    InitializeLocalCacheAsync(std::shared_ptr<Platform::Storage::StorageFolder> folder, bool force,
                              bool throwByDisplaySizeChange, bool throwByOverlayChange) = 0;
    virtual void UpdateCacheIfNeeded() = 0;
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>> UpdateCacheIfNeededAsync() = 0;
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>>
    UpdateCacheIfNeededAsync(bool throwByDisplaySizeChange, bool throwByOverlayChange, bool force) = 0;
    virtual std::shared_ptr<IPicture> Clone() const = 0;
    virtual QCoro::Task<bool> FindLocalFileCopyAsync() = 0;
    virtual void ClearExportInSettings() = 0;
    virtual QCoro::Task<bool> ExportAsync() = 0;
    virtual QCoro::Task<bool> ExportAsync(std::shared_ptr<Platform::Storage::StorageFile> file) = 0;
    virtual QString ToastTitleIdentifierName() const = 0;
    virtual QString SharingTitle() const = 0;
    virtual QString AltIdentifierName() const = 0;
};

// A picture of the daily archive, which also knows its market.
class IBingPicture : public virtual IPicture {
public:
    virtual QString Market() const = 0;
    // The archive no longer delivers the picture, so its files cannot be
    // fetched again.
    virtual bool IsExpiredAndNotAvailable() const = 0;
};

} // namespace Quorvel::BrightmereApp::Data::Pictures
