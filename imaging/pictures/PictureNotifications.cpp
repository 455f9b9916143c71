// The toast and tile pictures of the online kinds, cut from a picture file at
// the sizes the notifications and the tiles show them.
#include "core/Storage/StorageHelper.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/pictures/PictureBase.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Helpers::StorageHelper;
using Helpers::ImagingHelper;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;

// The three file names are copied into locals ahead of the first co_await, so nothing after a
// suspension reads the picture itself. A flag is true when the look-up gave a file; only presence
// is tested, not content or size.
QCoro::Task<PictureBase::NotificationPictures>
PictureBase::FindNotificationPicturesAsync(StorageFolderPtr folder) const {
    const QString toastName = ToastPreviewFileName();
    const QString squareName = TileSquarePreviewFileName();
    const QString wideName = TileWidePreviewFileName();
    NotificationPictures present;
    auto toastLookup = StorageHelper::TryGetFileAsync(folder, toastName);
    const StorageFilePtr toast = co_await std::move(toastLookup);
    present.Toast = bool(toast);
    auto squareLookup = StorageHelper::TryGetFileAsync(folder, squareName);
    const StorageFilePtr square = co_await std::move(squareLookup);
    present.TileSquare = bool(square);
    auto wideLookup = StorageHelper::TryGetFileAsync(folder, wideName);
    const StorageFilePtr wide = co_await std::move(wideLookup);
    present.TileWide = bool(wide);
    co_return present;
}

// Cuts just the pictures whose flag is set, one after the other, so an exception from one leaves
// the later ones unmade. The names are asked of the picture after earlier awaits, so it has to
// live until the task ends. The folder must not be null as soon as one flag is set.
QCoro::Task<> PictureBase::MakeNotificationPicturesAsync(StorageFolderPtr folder, QString sourcePath,
                                                         NotificationPictures wanted) const {
    if (wanted.Toast) {
        auto make =
            ImagingHelper::CreateThumbnailAsync(folder->Path(), sourcePath, ToastPreviewFileName(), QSizeF(720, 360));
        co_await std::move(make);
    }
    if (wanted.TileSquare) {
        auto make = ImagingHelper::CreateThumbnailAsync(folder->Path(), sourcePath, TileSquarePreviewFileName(),
                                                        QSizeF(610, 610));
        co_await std::move(make);
    }
    // The wide tile is 620 x 300, slightly wider in shape than the 2:1 toast of 720 x 360, so the
    // two cannot share one cut.
    if (wanted.TileWide) {
        auto make = ImagingHelper::CreateThumbnailAsync(folder->Path(), sourcePath, TileWidePreviewFileName(),
                                                        QSizeF(620, 300));
        co_await std::move(make);
    }
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
