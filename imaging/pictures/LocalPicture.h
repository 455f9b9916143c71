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

    // A local picture has no format and no tile or notification pictures:
    // each of these (and so the addresses of those pictures) fails with
    // NotImplementedException.
    std::optional<Data::Pictures::PictureFormat> Format() const override;
    QString TileSquarePreviewFileName() const override;
    QString TileWidePreviewFileName() const override;
    QString ToastPreviewFileName() const override;

    Platform::CompositeValue Save() const override;
    std::shared_ptr<Data::Pictures::IPicture> Clone() const override;

    // Copies the user's file into the "LocalPic" folder, reads its title and
    // description, and makes the files of the targets that show it (from the
    // user's file while the copy is made, when its content is all on this
    // machine); null when the copy could not be made. Failures of the copy
    // and of the properties reach the caller.
    QCoro::Task<Platform::Storage::StorageFilePtr> InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile> file,
                                                                             bool force) override;
    // Makes the fitted files and their previews from the copy; null when the
    // copy is missing or a fitted file failed. Never fails: failures are
    // reported (LPI002).
    QCoro::Task<Platform::Storage::StorageFilePtr> InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                                             bool force, bool throwByDisplaySizeChange,
                                                                             bool throwByOverlayChange) override;
    // Title and description from the image properties of `from`: the copy,
    // or the user's file it is made from.
    QCoro::Task<> InitializeMetadataAsync(Platform::Storage::StorageFilePtr from);

    QString ToastTitleIdentifierName() const override { return QStringLiteral("ToastLocalImageTitle"); }
    QString AltIdentifierName() const override { return QStringLiteral("AltLocalImage"); }
    QString SharingTitle() const override;

protected:
    // A target that shows the user's pictures, with this one as its current
    // local picture.
    bool IsShownOnTarget(Data::Enums::PersonalizationTarget target) const override;

private:
    // What a failure of the cache step reports beside it.
    Core::StringProperties CacheProperties(const Platform::Storage::StorageFolderPtr& folder, bool force,
                                           bool throwByDisplaySizeChange) const;

    QString fileName_;
};

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
