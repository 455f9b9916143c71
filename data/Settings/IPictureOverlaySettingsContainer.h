/*
 * Gives access to the text style used over pictures, held separately for the desktop background
 * and the lock screen. Each of the ten style values has a getter and a setter per target, and
 * SyncSettings carries them from one target to the other. The sync and roaming switches belong to
 * the container as a whole.
 */
#pragma once
#include <QColor>
#include <QString>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "platform/TextStyle.h"

namespace Quorvel::BrightmereApp::Data::Containers {

class IPictureOverlaySettingsContainer {
public:
    virtual ~IPictureOverlaySettingsContainer() = default;

    // A new style value needs accessors for both targets and a place in SyncSettings, or the two
    // styles would still differ after a copy.
    virtual QString BackgroundFontFamily() = 0;
    virtual void SetBackgroundFontFamily(const QString& value) = 0;
    virtual QString LockscreenFontFamily() = 0;
    virtual void SetLockscreenFontFamily(const QString& value) = 0;
    virtual Platform::FontWeight BackgroundFontWeight() = 0;
    virtual void SetBackgroundFontWeight(Platform::FontWeight value) = 0;
    virtual Platform::FontWeight LockscreenFontWeight() = 0;
    virtual void SetLockscreenFontWeight(Platform::FontWeight value) = 0;
    virtual Platform::FontStyle BackgroundFontStyle() = 0;
    virtual void SetBackgroundFontStyle(Platform::FontStyle value) = 0;
    virtual Platform::FontStyle LockscreenFontStyle() = 0;
    virtual void SetLockscreenFontStyle(Platform::FontStyle value) = 0;
    virtual float BackgroundFontSize() = 0;
    virtual void SetBackgroundFontSize(float value) = 0;
    virtual float LockscreenFontSize() = 0;
    virtual void SetLockscreenFontSize(float value) = 0;
    virtual QColor BackgroundFontColor() = 0;
    virtual void SetBackgroundFontColor(const QColor& value) = 0;
    virtual QColor LockscreenFontColor() = 0;
    virtual void SetLockscreenFontColor(const QColor& value) = 0;
    virtual Enums::TextAlignment BackgroundTextAlignment() = 0;
    virtual void SetBackgroundTextAlignment(Enums::TextAlignment value) = 0;
    virtual Enums::TextAlignment LockscreenTextAlignment() = 0;
    virtual void SetLockscreenTextAlignment(Enums::TextAlignment value) = 0;
    virtual Platform::Thickness BackgroundTextThickness() = 0;
    virtual void SetBackgroundTextThickness(const Platform::Thickness& value) = 0;
    virtual Platform::Thickness LockscreenTextThickness() = 0;
    virtual void SetLockscreenTextThickness(const Platform::Thickness& value) = 0;
    // The shadow has its own flag, apart from its amount and colour, so it can be switched off
    // without changing either.
    virtual bool BackgroundHasShadowEffect() = 0;
    virtual void SetBackgroundHasShadowEffect(bool value) = 0;
    virtual bool LockscreenHasShadowEffect() = 0;
    virtual void SetLockscreenHasShadowEffect(bool value) = 0;
    virtual float BackgroundShadowAmount() = 0;
    virtual void SetBackgroundShadowAmount(float value) = 0;
    virtual float LockscreenShadowAmount() = 0;
    virtual void SetLockscreenShadowAmount(float value) = 0;
    virtual QColor BackgroundShadowColor() = 0;
    virtual void SetBackgroundShadowColor(const QColor& value) = 0;
    virtual QColor LockscreenShadowColor() = 0;
    virtual void SetLockscreenShadowColor(const QColor& value) = 0;
    // One flag serves both targets. It does not say which way to copy; that comes from the
    // argument of SyncSettings.
    virtual bool IsSyncSettingsEnabled() = 0;
    virtual void SetIsSyncSettingsEnabled(bool value) = 0;
    // Copies the ten style values of `source` to the other target.
    virtual void SyncSettings(Enums::PersonalizationTarget source) = 0;
    virtual bool IsRoamingEnabled() = 0;
    virtual void SwitchContextualDataContainer(bool roam) = 0;
    // Without an argument the optional is empty and names neither target. A default argument is
    // taken from the type the call is made through, so an override that declared another default
    // would act differently when called through its own class than through this interface.
    virtual void SendTelemetryData(std::optional<Enums::PersonalizationTarget> target = std::nullopt) = 0;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
