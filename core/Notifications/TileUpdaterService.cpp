/*
 * Wraps a platform tile updater so that failures in its operations do not reach the caller. The
 * constructor fixes which tile is addressed; the operations then go through the shared updater, so
 * copies of a service act on the same one. Caught exceptions go to Telemetry under a code of their
 * own for each operation, except when reading the notification setting.
 */
#include "core/Notifications/TileUpdaterService.h"

#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Core::Services {

using Enums::ExceptionCode;
using Platform::Notifications::NotificationSetting;
using Platform::Notifications::SecondaryTiles;
using Platform::Notifications::TileUpdater;

TileUpdaterService::TileUpdaterService() : updater_(std::make_shared<TileUpdater>()) {}

TileUpdaterService::TileUpdaterService(const QString& tileId) : updater_(std::make_shared<TileUpdater>(tileId)) {}

std::optional<TileUpdaterService> TileUpdaterService::Create(const QString& tileId) {
    try {
        // The blank test comes first, so "  " selects the application tile and is never looked up
        // as a secondary one.
        if (tileId.trimmed().isEmpty()) return TileUpdaterService();
        if (SecondaryTiles::Exists(tileId)) return TileUpdaterService(tileId);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::TIH004);
    }
    // Reached both for an id that is not pinned and after a reported failure; the caller can't
    // tell them apart.
    return std::nullopt;
}

// Unlike in Create, a blank id does not mean the application tile here.
bool TileUpdaterService::SecondaryTileExists(const QString& tileId) {
    const QString id = tileId.trimmed();
    if (id.isEmpty()) return false;
    try {
        return SecondaryTiles::Exists(id);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::TIH005);
    }
    return false;
}

// A setting that can't be read counts as off and is not reported. Because nothing escapes, the
// operations below can use it as a plain condition.
bool TileUpdaterService::IsNotificationAreEnabled() const {
    try {
        return updater_->Setting() == NotificationSetting::Enabled;
    } catch (...) {
        return false;
    }
}

void TileUpdaterService::EnableNotificationQueue(bool enable) {
    try {
        // With notifications off the request is dropped, not kept for later; call again once they
        // are on.
        if (IsNotificationAreEnabled()) updater_->EnableNotificationQueue(enable);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::TIH003);
    }
}

void TileUpdaterService::Update(const Platform::Notifications::TileNotification* notification) {
    try {
        if (IsNotificationAreEnabled() && notification) updater_->Update(*notification);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::TIH001);
    }
}

void TileUpdaterService::Clear() {
    try {
        updater_->Clear();
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::TIH002);
    }
}

} // namespace Quorvel::BrightmereApp::Core::Services
