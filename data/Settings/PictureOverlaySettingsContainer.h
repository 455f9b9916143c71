#pragma once
#include <QColor>
#include <QString>
#include <optional>

#include "data/Settings/IPictureOverlaySettingsContainer.h"
#include "data/Settings/SettingsContainerBase.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// How the text overlay looks on each target, and whether both targets keep
// one style. Every value is roaming-capable.
class PictureOverlaySettingsContainer final : public SettingsContainerBase, public IPictureOverlaySettingsContainer {
public:
    explicit PictureOverlaySettingsContainer(QString containerName = QStringLiteral("PictureOverlaySettings"));

    QString BackgroundFontFamily() override { return FontFamily(background_); }
    void SetBackgroundFontFamily(const QString& value) override { SetFontFamily(background_, value); }
    QString LockscreenFontFamily() override { return FontFamily(lockscreen_); }
    void SetLockscreenFontFamily(const QString& value) override { SetFontFamily(lockscreen_, value); }
    Platform::FontWeight BackgroundFontWeight() override { return FontWeight(background_); }
    void SetBackgroundFontWeight(Platform::FontWeight value) override { SetFontWeight(background_, value); }
    Platform::FontWeight LockscreenFontWeight() override { return FontWeight(lockscreen_); }
    void SetLockscreenFontWeight(Platform::FontWeight value) override { SetFontWeight(lockscreen_, value); }
    Platform::FontStyle BackgroundFontStyle() override { return FontStyle(background_); }
    void SetBackgroundFontStyle(Platform::FontStyle value) override { SetFontStyle(background_, value); }
    Platform::FontStyle LockscreenFontStyle() override { return FontStyle(lockscreen_); }
    void SetLockscreenFontStyle(Platform::FontStyle value) override { SetFontStyle(lockscreen_, value); }
    // Sizes must be finite numbers (ArgumentException otherwise).
    float BackgroundFontSize() override { return FontSize(background_); }
    void SetBackgroundFontSize(float value) override { SetFontSize(background_, value); }
    float LockscreenFontSize() override { return FontSize(lockscreen_); }
    void SetLockscreenFontSize(float value) override { SetFontSize(lockscreen_, value); }
    QColor BackgroundFontColor() override { return TextColor(background_); }
    void SetBackgroundFontColor(const QColor& value) override { SetTextColor(background_, value); }
    QColor LockscreenFontColor() override { return TextColor(lockscreen_); }
    void SetLockscreenFontColor(const QColor& value) override { SetTextColor(lockscreen_, value); }
    Enums::TextAlignment BackgroundTextAlignment() override { return TextAlignment(background_); }
    void SetBackgroundTextAlignment(Enums::TextAlignment value) override { SetTextAlignment(background_, value); }
    Enums::TextAlignment LockscreenTextAlignment() override { return TextAlignment(lockscreen_); }
    void SetLockscreenTextAlignment(Enums::TextAlignment value) override { SetTextAlignment(lockscreen_, value); }
    // Margins are stored with invariant digits; each must be a finite number
    // (ArgumentException otherwise), and a stored part that is no number fails
    // the read with FormatException.
    Platform::Thickness BackgroundTextThickness() override { return TextThickness(background_); }
    void SetBackgroundTextThickness(const Platform::Thickness& value) override { SetTextThickness(background_, value); }
    Platform::Thickness LockscreenTextThickness() override { return TextThickness(lockscreen_); }
    void SetLockscreenTextThickness(const Platform::Thickness& value) override { SetTextThickness(lockscreen_, value); }
    bool BackgroundHasShadowEffect() override { return HasShadowEffect(background_); }
    void SetBackgroundHasShadowEffect(bool value) override { SetHasShadowEffect(background_, value); }
    bool LockscreenHasShadowEffect() override { return HasShadowEffect(lockscreen_); }
    void SetLockscreenHasShadowEffect(bool value) override { SetHasShadowEffect(lockscreen_, value); }
    float BackgroundShadowAmount() override { return ShadowAmount(background_); }
    void SetBackgroundShadowAmount(float value) override { SetShadowAmount(background_, value); }
    float LockscreenShadowAmount() override { return ShadowAmount(lockscreen_); }
    void SetLockscreenShadowAmount(float value) override { SetShadowAmount(lockscreen_, value); }
    QColor BackgroundShadowColor() override { return ShadowColor(background_); }
    void SetBackgroundShadowColor(const QColor& value) override { SetShadowColor(background_, value); }
    QColor LockscreenShadowColor() override { return ShadowColor(lockscreen_); }
    void SetLockscreenShadowColor(const QColor& value) override { SetShadowColor(lockscreen_, value); }
    bool IsSyncSettingsEnabled() override;
    void SetIsSyncSettingsEnabled(bool value) override;
    void SyncSettings(Enums::PersonalizationTarget source) override;
    bool IsRoamingEnabled() override { return SettingsContainerBase::IsRoamingEnabled(); }
    void SwitchContextualDataContainer(bool roam) override;
    void SendTelemetryData(std::optional<Enums::PersonalizationTarget> target = std::nullopt) override;

private:
    // The keys of one target's ten style values.
    struct StyleKeys {
        QString FontFamily, FontSize, FontWeight, FontStyle, TextColor, TextAlignment, TextThickness,
            HasShadowEffect, ShadowAmount, ShadowColor;
        static StyleKeys For(const QString& prefix);
    };

    QString FontFamily(const StyleKeys& k);
    void SetFontFamily(const StyleKeys& k, const QString& value);
    Platform::FontWeight FontWeight(const StyleKeys& k);
    void SetFontWeight(const StyleKeys& k, Platform::FontWeight value);
    Platform::FontStyle FontStyle(const StyleKeys& k);
    void SetFontStyle(const StyleKeys& k, Platform::FontStyle value);
    float FontSize(const StyleKeys& k);
    void SetFontSize(const StyleKeys& k, float value);
    QColor TextColor(const StyleKeys& k);
    void SetTextColor(const StyleKeys& k, const QColor& value);
    Enums::TextAlignment TextAlignment(const StyleKeys& k);
    void SetTextAlignment(const StyleKeys& k, Enums::TextAlignment value);
    Platform::Thickness TextThickness(const StyleKeys& k);
    void SetTextThickness(const StyleKeys& k, const Platform::Thickness& value);
    bool HasShadowEffect(const StyleKeys& k);
    void SetHasShadowEffect(const StyleKeys& k, bool value);
    float ShadowAmount(const StyleKeys& k);
    void SetShadowAmount(const StyleKeys& k, float value);
    QColor ShadowColor(const StyleKeys& k);
    void SetShadowColor(const StyleKeys& k, const QColor& value);

    void CopyStyle(const StyleKeys& from, const StyleKeys& to);
    void SendStyleSnapshot(const StyleKeys& k, const QString& eventName);

    const StyleKeys background_;
    const StyleKeys lockscreen_;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
