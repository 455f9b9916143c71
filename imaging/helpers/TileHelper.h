#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>

#include "core/Notifications/TileUpdaterService.h"
#include "data/Pictures/IPicture.h"
#include "platform/Notifications/XmlDocument.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

// The current pictures of the two online sources on the application tile and
// on the pages' secondary tiles, and pinning pages. Every update does nothing
// on a system of the current feature level, which has no live tiles (this
// platform is one); pinning and unpinning always work.
class TileHelper {
public:
    using TileUpdaterService = Core::Services::TileUpdaterService;

    // Clears the three tiles and puts the stored current pictures whose tile
    // option is on back on them.
    static void ForceUpdateAppTiles();
    // The picture alone; through an updater, or for a tile id (empty: the
    // application tile; a secondary tile only while it is pinned).
    static void UpdateAppTileWithImage(TileUpdaterService* updater,
                                       const std::shared_ptr<Data::Pictures::IPicture>& picture, const QString& tag);
    static void UpdateAppTileWithImage(const QString& tileId, const std::shared_ptr<Data::Pictures::IPicture>& picture,
                                       const QString& tag);
    // The picture with its description.
    static void UpdateAppTileWithTextAndImage(TileUpdaterService* updater,
                                              const std::shared_ptr<Data::Pictures::IPicture>& picture,
                                              const QString& tag);
    static void UpdateAppTileWithTextAndImage(const QString& tileId,
                                              const std::shared_ptr<Data::Pictures::IPicture>& picture,
                                              const QString& tag);
    static void PopCustomTileNotification(TileUpdaterService* updater,
                                          const Platform::Notifications::XmlDocument& content,
                                          const QDateTime& expiration, const QString& tag);

    // The payloads of the two updates; every text of the picture is escaped,
    // so it is shown as it is. Fail with FormatException only if a payload
    // could not be loaded.
    static Platform::Notifications::XmlDocument GetImageTileContent(const Data::Pictures::IPicture& picture);
    static Platform::Notifications::XmlDocument GetTextAndImageTileContent(const Data::Pictures::IPicture& picture);

    // The id is trimmed; a blank one is an ArgumentException ("tileId").
    // Pinning writes the page's launcher; unpinning a page that is not pinned
    // gives false.
    static QCoro::Task<bool> PinSecondaryTileAsync(QString tileId, QString displayName);
    static QCoro::Task<bool> UnpinSecondaryTileAsync(QString tileId);
};

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
