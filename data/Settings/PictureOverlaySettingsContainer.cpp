/*
 * Stores the look of the text overlay for the background and the lock screen, ten values each,
 * plus one shared choice about keeping them alike. Both targets run through the same code: a
 * StyleSettings object holds the descriptors of one target, and every helper takes that object as
 * its argument. Rows built from the descriptors drive the roaming switch and the snapshots.
 * Copying a style goes through the same getters and setters as any other caller.
 */
#include "data/Settings/PictureOverlaySettingsContainer.h"

#include <cmath>

#include "core/Application.h"
#include "data/Extensions.h"
#include "data/Settings/SettingsEncodings.h"
#include "data/Settings/SnapshotTexts.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::Containers {

namespace {
// Setters in this class do not look at this choice and do not copy anything because of it; the
// copying happens when SyncSettings is called.
const RoamingSetting<bool> IsSyncSettingsEnabledSetting{QStringLiteral("IsSyncSettingsEnabled"), true,
                                                        QStringLiteral("IsSyncSettingsEnabled")};

// Turns away NaN and both infinities before they reach the store. Zero and negative numbers pass.
void RefuseNonFinite(float value) {
    if (!std::isfinite(value))
        throw Platform::ArgumentException(QStringLiteral("A size of the text overlay must be a finite number."),
                                          QStringLiteral("value"));
}

// Fixes the second argument of the parser, so that the function has the one-argument form a
// descriptor takes for reading.
QColor ReadColor(const QString& text) { return Extensions::GetColorFromHexString(text, true); }
} // namespace

// Builds the descriptors of one target by putting the prefix before each name: "Lockscreen" and
// "FontSize" give the key "LockscreenFontSize". The initializers are matched by position, so their
// order must follow the member order in StyleSettings.
PictureOverlaySettingsContainer::StyleSettings
PictureOverlaySettingsContainer::StyleSettings::For(const QString& prefix) {
    const auto key = [&](const char* name) { return prefix + QLatin1String(name); };
    StyleSettings k{
        // Where this family is not installed, rendering resolves it to one that
        // is; the stored name is kept.
        {key("FontFamily"), Core::Application::DefaultOverlayFontFamily},
        {key("FontSize"), 24.0f},
        {key("FontWeight"),
         Platform::FontWeights::SemiBold,
         {},
         &Encodings::FontWeightText,
         &Extensions::GetFontWeightFromString},
        {key("FontStyle"),
         Platform::FontStyle::Normal,
         {},
         [](const Platform::FontStyle& style) { return Encodings::FontStyleText(style); },
         &Encodings::ReadFontStyle},
        {key("TextColor"), QColor(255, 255, 255, 255), {}, &Encodings::ColorText, &ReadColor},
        {key("TextAlignment"), Enums::TextAlignment::BottomRight},
        {key("TextThickness"),
         Platform::Thickness{90, 60, 90, 160},
         {},
         &Encodings::ThicknessText,
         &Encodings::ReadThickness,
         nullptr,
         &SnapshotTexts::Thickness},
        {key("HasShadowEffect"), true},
        {key("ShadowAmount"), 2.0f},
        {key("ShadowColor"), QColor(0, 0, 0, 255), {}, &Encodings::ColorText, &ReadColor},
    };
    // Every style value is in its target's snapshot under its own key; the
    // sizes as single-precision numbers of the current culture.
    for (RoamingSetting<float>* size : {&k.FontSize, &k.ShadowAmount})
        size->SnapshotForm = [](const float& v) { return SnapshotTexts::Single(v); };
    // Snapshot names are copied from the finished keys, so a key changed above changes its
    // reported name as well. A new style value needs its own line here.
    k.FontFamily.SnapshotName = k.FontFamily.Key;
    k.FontSize.SnapshotName = k.FontSize.Key;
    k.FontWeight.SnapshotName = k.FontWeight.Key;
    k.FontStyle.SnapshotName = k.FontStyle.Key;
    k.TextColor.SnapshotName = k.TextColor.Key;
    k.TextAlignment.SnapshotName = k.TextAlignment.Key;
    k.TextThickness.SnapshotName = k.TextThickness.Key;
    k.HasShadowEffect.SnapshotName = k.HasShadowEffect.Key;
    k.ShadowAmount.SnapshotName = k.ShadowAmount.Key;
    k.ShadowColor.SnapshotName = k.ShadowColor.Key;
    return k;
}

// The prefixes become part of the stored keys; another spelling would no longer find the values
// stored earlier.
PictureOverlaySettingsContainer::PictureOverlaySettingsContainer(QString containerName)
    : SettingsContainerBase(std::move(containerName)), background_(StyleSettings::For(QStringLiteral("Background"))),
      lockscreen_(StyleSettings::For(QStringLiteral("Lockscreen"))) {}

// The check runs before Set, so a refused number leaves the stored size unchanged.
void PictureOverlaySettingsContainer::SetFontSize(const StyleSettings& k, float value) {
    RefuseNonFinite(value);
    Set(k.FontSize, value);
}

void PictureOverlaySettingsContainer::SetShadowAmount(const StyleSettings& k, float value) {
    RefuseNonFinite(value);
    Set(k.ShadowAmount, value);
}

bool PictureOverlaySettingsContainer::IsSyncSettingsEnabled() { return Get(IsSyncSettingsEnabledSetting); }
void PictureOverlaySettingsContainer::SetIsSyncSettingsEnabled(bool value) { Set(IsSyncSettingsEnabledSetting, value); }

// Copies what the getters return, not the raw stored entries. A source whose font size was never
// set therefore gives its default of 24 to the other target as an explicit value. The size setters
// check their numbers here too.
void PictureOverlaySettingsContainer::CopyStyle(const StyleSettings& from, const StyleSettings& to) {
    SetFontFamily(to, FontFamily(from));
    SetFontSize(to, FontSize(from));
    SetFontWeight(to, FontWeight(from));
    SetFontStyle(to, FontStyle(from));
    SetTextAlignment(to, TextAlignment(from));
    SetTextThickness(to, TextThickness(from));
    SetTextColor(to, TextColor(from));
    SetHasShadowEffect(to, HasShadowEffect(from));
    SetShadowAmount(to, ShadowAmount(from));
    SetShadowColor(to, ShadowColor(from));
}

// The argument names the side to copy from: Background overwrites the lock screen's style and
// Lockscreen the background's. Other targets change nothing.
void PictureOverlaySettingsContainer::SyncSettings(Enums::PersonalizationTarget source) {
    switch (source) {
    case Enums::PersonalizationTarget::Background: CopyStyle(background_, lockscreen_); break;
    case Enums::PersonalizationTarget::Lockscreen: CopyStyle(lockscreen_, background_); break;
    default: break;
    }
}

// This order differs from the one in StyleSettings, and may, because each row names its member.
std::vector<SettingsContainerBase::SettingRow> PictureOverlaySettingsContainer::StyleTable(const StyleSettings& k) {
    return {Row(k.FontFamily),    Row(k.FontWeight), Row(k.FontStyle),       Row(k.FontSize),     Row(k.TextAlignment),
            Row(k.TextThickness), Row(k.TextColor),  Row(k.HasShadowEffect), Row(k.ShadowAmount), Row(k.ShadowColor)};
}

// Both targets' lines and the shared choice move with the roaming switch.
void PictureOverlaySettingsContainer::SwitchContextualDataContainer(bool roam) {
    // One table of 21 rows, ten for each target and the shared choice, so that a single switch
    // covers them all.
    std::vector<SettingRow> table = StyleTable(background_);
    for (SettingRow& row : StyleTable(lockscreen_)) table.push_back(std::move(row));
    table.push_back(Row(IsSyncSettingsEnabledSetting));
    if (SwitchRoaming(roam, table)) SendTelemetryData();
}

// Puts the shared choice first and the ten style rows after it, so each target's event can be read
// without the other.
void PictureOverlaySettingsContainer::SendStyleSnapshot(const StyleSettings& k, const QString& eventName) {
    std::vector<SettingRow> table{Row(IsSyncSettingsEnabledSetting)};
    for (SettingRow& row : StyleTable(k)) table.push_back(std::move(row));
    TrackSnapshot(eventName, SnapshotProperties(table, false));
}

// Without a target both snapshots go out, background first. The change flag is shared by both
// targets, so a caller that wants both should make one call without a target and not two calls in
// a row.
void PictureOverlaySettingsContainer::SendTelemetryData(std::optional<Enums::PersonalizationTarget> target) {
    if (IsSwitching() || !HasChanged()) return;
    using Enums::PersonalizationTarget;
    if (!target || *target == PersonalizationTarget::Background)
        SendStyleSnapshot(background_, QStringLiteral("SetSettings.BackgroundPictureOverlay"));
    if (!target || *target == PersonalizationTarget::Lockscreen)
        SendStyleSnapshot(lockscreen_, QStringLiteral("SetSettings.LockscreenPictureOverlay"));
    // Also when the target was another one and nothing was sent.
    SetHasChanged(false);
}

} // namespace Quorvel::BrightmereApp::Data::Containers
