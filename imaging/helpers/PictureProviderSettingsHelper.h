#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureFormat.h"
#include "data/Settings/FolderMap.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

// What the settings of an online source (the daily archive or Windows
// Spotlight) say, read at every call. Operations that take a picture type
// refuse any other with an ArgumentOutOfRangeException ("pictureType").
class PictureProviderSettingsHelper {
public:
    // The archive format a quality key stands for: "auto" (the optimal size
    // for the display), "best" and "best_nowatermark" (the largest format of
    // the display's orientation), or a format's own key. Without a size, the
    // stored display size. A key that names no format is an
    // InvalidOperationException.
    static Data::Pictures::PictureFormat GetBingFormatFromKey(const QString& key,
                                                              const std::optional<QSizeF>& size = std::nullopt);

    static bool IsAppTileUseDailyImage(Data::Pictures::PictureType pictureType);
    // The secondary tile of the source's page.
    static QString GetAppSecondaryTileKey(Data::Pictures::PictureType pictureType);
    static bool IsAutoSaveImage(Data::Pictures::PictureType pictureType);
    // Whether a new-picture notification is wanted for the picture: only for
    // the source's current picture, and only when the source's alert is on.
    static bool IsThrowAlertWhenNewImageAvailableEnabled(const std::shared_ptr<Data::Pictures::IPicture>& picture);
    // The stored auto-save folder entry (key, path).
    static Data::Containers::FolderMapEntry GetAutoSaveImagesDirectoryPath(Data::Pictures::PictureType pictureType);
    // The folder a picture is saved into: the auto-save folder (made and
    // stored when none is), or the program's own folder while the user's
    // choice is out of reach; null when none can be had.
    static QCoro::Task<Platform::Storage::StorageFolderPtr>
    GetAutoSaveImagesDirectoryAsync(Data::Pictures::PictureType pictureType);
    // The auto-save folder to look into, made by nobody: null when there is none.
    static QCoro::Task<Platform::Storage::StorageFolderPtr>
    FindAutoSaveImagesDirectoryAsync(Data::Pictures::PictureType pictureType);
    // The regional choice that the automatic market stands for.
    static Data::Pictures::BingRegionalSource GetAutoRegionalBingMarket();
    // The source's current picture, or null.
    static std::shared_ptr<Data::Pictures::IPicture> CurrentImage(Data::Pictures::PictureType pictureType);
};

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
