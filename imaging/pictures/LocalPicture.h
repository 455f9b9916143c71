#pragma once
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

#include "core/Storage/IFile.h"
#include "imaging/pictures/PictureBase.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// One of the user's own picture files, prepared for one target: a copy in the
// "LocalPic" folder named after its folder and the target, its title and
// description from the file's properties, and the fitted files made there.
class LocalPicture final : public PictureBase {
public:
    // Reads no file and writes nothing. Fails with ArgumentNullException
    // ("file") for no file, and ArgumentException when the name it gives the
    // copy is no plain file name.
    LocalPicture(std::shared_ptr<Core::Storage::IFile> file, const QSizeF& displaySize,
                 Data::Enums::PersonalizationTarget target);
    // From a stored record; failures as PictureBase's, KeyNotFoundException
    // without "FileName".
    explicit LocalPicture(const std::optional<Platform::CompositeValue>& data);
    LocalPicture(const LocalPicture&) = default;

    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::Local; }
    QString FileName() const override { return fileName_; }
    QString PreviewFileName() const override;
    QString RootDirectoryPath() const override;
    QUrl PictureUri() const override;
    QUrl PreviewUri() const override;
    // Null unless the picture is that target's current local picture.
    QString BackgroundFileName() const override;
    QString LockscreenFileName() const override;
    QString PreviewBackgroundFileName() const override;
    QString PreviewLockscreenFileName() const override;

    bool HasBackgroundPicture() const;
    bool HasLockscreenPicture() const;

    // A local picture has no format and no tile or notification pictures:
    // each of these fails with NotImplementedException.
    std::optional<Data::Pictures::PictureFormat> Format() const override;
    QString TileSquarePreviewFileName() const override;
    QString TileWidePreviewFileName() const override;
    QString ToastPreviewFileName() const override;
    QUrl TileSquarePreviewUri() const override;
    QUrl TileWidePreviewUri() const override;
    QUrl ToastPreviewUri() const override;

    Platform::CompositeValue Save() const override;
    std::shared_ptr<Data::Pictures::IPicture> Clone() const override;
    // A new provider of the user's folders for no target, disposed when the
    // caller lets it go.
    std::shared_ptr<Data::Pictures::IPictureProvider> Provider() const override;

    // Copies the user's file into the "LocalPic" folder, reads its title and
    // description, and makes the files of the targets that show it; null when
    // the copy could not be made. Failures of the copy and of the properties
    // reach the caller.
    QCoro::Task<Platform::Storage::StorageFilePtr> InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile> file,
                                                                             bool force) override;
    // Makes the fitted files and their previews from the copy; null when the
    // copy is missing or a fitted file failed. Never fails: failures are
    // reported (LPI002).
    QCoro::Task<Platform::Storage::StorageFilePtr> InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                                             bool force, bool throwByDisplaySizeChange,
                                                                             bool throwByOverlayChange) override;
    // Title and description from the copy's image properties.
    QCoro::Task<> InitializeMetadataAsync();

    QString ToastTitleIdentifierName() const override { return QStringLiteral("ToastLocalImageTitle"); }
    QString AltIdentifierName() const override { return QStringLiteral("AltLocalImage"); }
    QString SharingTitle() const override;

private:
    QString fileName_;
};

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
