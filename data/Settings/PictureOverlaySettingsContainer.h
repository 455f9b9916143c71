/*
 * Offers separate background and lock screen accessors for the overlay style while keeping a
 * single implementation for both. Each public accessor passes background_ or lockscreen_ to a
 * private helper, which picks the descriptor and calls Get or Set of the base class. The two
 * descriptor sets are built once in the constructor and stay constant; the values themselves live
 * in the settings container. A new style value therefore needs a descriptor, a helper pair, two
 * public pairs, a row in the table and a line in CopyStyle.
 */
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
    // Explicit, so that a plain string is not silently turned into a settings container.
    explicit PictureOverlaySettingsContainer(QString containerName = QStringLiteral("PictureOverlaySettings"));

    // The public pairs differ only in the descriptor set they pass on. A lock screen accessor
    // given background_ by mistake would still compile, so check this argument when adding a pair.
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
    // Goes through the helper that refuses non-finite numbers; calling Set directly here would
    // skip that check.
    void SetBackgroundFontSize(float value) override { SetFontSize(background_, value); }
    float LockscreenFontSize() override { return FontSize(lockscreen_); }
    void SetLockscreenFontSize(float value) override { SetFontSize(lockscreen_, value); }
    // The interface says font color where the descriptor says text color, so this value is stored
    // under "BackgroundTextColor".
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
    // Checked for a finite number in the same way as the font size.
    void SetBackgroundShadowAmount(float value) override { SetShadowAmount(background_, value); }
    float LockscreenShadowAmount() override { return ShadowAmount(lockscreen_); }
    void SetLockscreenShadowAmount(float value) override { SetShadowAmount(lockscreen_, value); }
    QColor BackgroundShadowColor() override { return ShadowColor(background_); }
    void SetBackgroundShadowColor(const QColor& value) override { SetShadowColor(background_, value); }
    QColor LockscreenShadowColor() override { return ShadowColor(lockscreen_); }
    void SetLockscreenShadowColor(const QColor& value) override { SetShadowColor(lockscreen_, value); }
    bool IsSyncSettingsEnabled() override;
    void SetIsSyncSettingsEnabled(bool value) override;
    // Overwrites the whole style of the other target, whatever IsSyncSettingsEnabled says.
    void SyncSettings(Enums::PersonalizationTarget source) override;
    // Answers the interface with the base class's own method. The qualified name is required,
    // since an unqualified call would call this override again without end.
    bool IsRoamingEnabled() override { return SettingsContainerBase::IsRoamingEnabled(); }
    void SwitchContextualDataContainer(bool roam) override;
    // A default argument is chosen by the static type of the caller's expression, so it has to
    // stay the same as the one in the interface if that declares one.
    void SendTelemetryData(std::optional<Enums::PersonalizationTarget> target = std::nullopt) override;

private:
    // One target's ten style values, declared once: key ("Background…" or
    // "Lockscreen…", also its snapshot name), default and stored form.
    struct StyleSettings {
        // For fills these members by position, so moving one means moving its initializer too. Two
        // neighbours of the same type could otherwise swap without a compile error.
        RoamingSetting<QString> FontFamily;
        RoamingSetting<float> FontSize;
        RoamingSetting<Platform::FontWeight> FontWeight;
        RoamingSetting<Platform::FontStyle> FontStyle;
        // Has its own functions for writing and reading the color as text, as does the shadow
        // color.
        RoamingSetting<QColor> TextColor;
        RoamingSetting<Enums::TextAlignment> TextAlignment;
        RoamingSetting<Platform::Thickness> TextThickness;
        RoamingSetting<bool> HasShadowEffect;
        RoamingSetting<float> ShadowAmount;
        RoamingSetting<QColor> ShadowColor;
        // Returns a complete set by value, which the constructor uses to initialize the two
        // constant members.
        static StyleSettings For(const QString& prefix);
    };

    // The helpers bear the names of the descriptor members they read, so one name serves the
    // setting and its accessor. Their parameter decides which target is meant.
    QString FontFamily(const StyleSettings& k) { return Get(k.FontFamily); }
    void SetFontFamily(const StyleSettings& k, const QString& value) { Set(k.FontFamily, value); }
    // The return type has to be qualified, because inside this class the plain name FontWeight
    // means the helper itself.
    Platform::FontWeight FontWeight(const StyleSettings& k) { return Get(k.FontWeight); }
    void SetFontWeight(const StyleSettings& k, Platform::FontWeight value) { Set(k.FontWeight, value); }
    Platform::FontStyle FontStyle(const StyleSettings& k) { return Get(k.FontStyle); }
    void SetFontStyle(const StyleSettings& k, Platform::FontStyle value) { Set(k.FontStyle, value); }
    float FontSize(const StyleSettings& k) { return Get(k.FontSize); }
    // Defined in the .cpp file, where the check for finite numbers is; the setters written here
    // pass their value straight to Set.
    void SetFontSize(const StyleSettings& k, float value);
    QColor TextColor(const StyleSettings& k) { return Get(k.TextColor); }
    void SetTextColor(const StyleSettings& k, const QColor& value) { Set(k.TextColor, value); }
    Enums::TextAlignment TextAlignment(const StyleSettings& k) { return Get(k.TextAlignment); }
    void SetTextAlignment(const StyleSettings& k, Enums::TextAlignment value) { Set(k.TextAlignment, value); }
    Platform::Thickness TextThickness(const StyleSettings& k) { return Get(k.TextThickness); }
    // Margins are turned into text by the functions named in the descriptor, so this helper needs
    // no check of its own.
    void SetTextThickness(const StyleSettings& k, const Platform::Thickness& value) { Set(k.TextThickness, value); }
    bool HasShadowEffect(const StyleSettings& k) { return Get(k.HasShadowEffect); }
    void SetHasShadowEffect(const StyleSettings& k, bool value) { Set(k.HasShadowEffect, value); }
    float ShadowAmount(const StyleSettings& k) { return Get(k.ShadowAmount); }
    void SetShadowAmount(const StyleSettings& k, float value);
    QColor ShadowColor(const StyleSettings& k) { return Get(k.ShadowColor); }
    void SetShadowColor(const StyleSettings& k, const QColor& value) { Set(k.ShadowColor, value); }

    // One target's lines of the settings table, in snapshot order.
    std::vector<SettingRow> StyleTable(const StyleSettings& k);

    // Both arguments are descriptor sets of this container, and only the values behind `to` are
    // written; neither set is changed.
    void CopyStyle(const StyleSettings& from, const StyleSettings& to);
    // Does not test or clear the change flag; SendTelemetryData does both around its calls.
    void SendStyleSnapshot(const StyleSettings& k, const QString& eventName);

    // Constant because the keys and defaults must not change while the container is in use;
    // setters alter the stored values, not these descriptors.
    const StyleSettings background_;
    const StyleSettings lockscreen_;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
