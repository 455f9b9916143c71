#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "platform/Notifications/NotificationTypes.h"
#include "platform/Notifications/TileStore.h"

namespace Quorvel::BrightmereApp::Core::Services {

// The application tile or one secondary tile. Every operation respects the
// user's notification switch (but Clear), reports its failures and returns.
class TileUpdaterService {
public:
    TileUpdaterService();                               // the application tile
    explicit TileUpdaterService(const QString& tileId); // a secondary tile

    // None, empty or blank: the application tile; a pinned secondary tile: its
    // service; otherwise none. Failures are reported (TIH004) and give none.
    static std::optional<TileUpdaterService> Create(const QString& tileId);
    // False for none, empty or blank ids; failures are reported (TIH005).
    static bool SecondaryTileExists(const QString& tileId);

    bool IsNotificationAreEnabled() const;
    void EnableNotificationQueue(bool enable);
    void Update(const Platform::Notifications::TileNotification* notification);
    void Clear();

private:
    std::shared_ptr<Platform::Notifications::TileUpdater> updater_;
};

} // namespace Quorvel::BrightmereApp::Core::Services
