#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "platform/Notifications/NotificationTypes.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

// There are no live tiles on Linux. Each tile keeps what it would show in a
// file of the local folder ("Tiles/"): its queue switch and its notifications,
// the newest last. Nothing on the desktop reads it.
struct StoredTileNotification {
    QString Xml;
    QString Tag;
    std::optional<QDateTime> ExpirationTime;
};

struct StoredTile {
    bool QueueEnabled = false;
    std::vector<StoredTileNotification> Notifications; // unexpired only, oldest first
};

// The updater of the application tile (empty id) or of one secondary tile.
// Several processes may update the same tile: each change is made under a
// lock file and written through a temporary file.
class TileUpdater {
public:
    // Refuses an id that is not a valid secondary-tile id.
    explicit TileUpdater(const QString& tileId = {});

    const QString& TileId() const { return tileId_; }
    NotificationSetting Setting() const;
    // With the queue on, the tile keeps up to MaxQueued notifications and a
    // new one replaces a queued one with the same tag; with it off, only the newest.
    void EnableNotificationQueue(bool enable);
    void Update(const TileNotification& notification);
    void Clear();
    StoredTile Read() const;

    static constexpr std::size_t MaxQueued = 5;

private:
    QString tileId_;
};

// Secondary tiles are launchers: a pinned tile is a desktop entry named after
// the application and the tile id in the user's applications folder.
class SecondaryTiles {
public:
    // Letters, digits, "." and "_", at most 64 characters.
    static bool IsValidId(const QString& tileId);
    // Throws ArgumentException for an id that is not valid.
    static bool Exists(const QString& tileId);
    static QString LauncherPath(const QString& tileId);
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
