#include "data/Settings/PictureOverlaySettingsContainer.h"

#include <cmath>

#include "core/Application.h"
#include "data/Extensions.h"
#include "data/Settings/SettingsEncodings.h"
#include "data/Settings/SnapshotTexts.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Platform::SettingsValue;

namespace {
const QString IsSyncSettingsEnabledKey = QStringLiteral("IsSyncSettingsEnabled");

constexpr float DefaultFontSize = 24;
constexpr float DefaultShadowAmount = 2;
const QColor DefaultTextColor(255, 255, 255, 255);
const QColor DefaultShadowColor(0, 0, 0, 255);
constexpr Platform::Thickness DefaultThickness{90, 60, 90, 160};

void RefuseNonFinite(float value) {
    if (!std::isfinite(value))
        throw Platform::ArgumentException(QStringLiteral("A size of the text overlay must be a finite number."),
                                          QStringLiteral("value"));
}
} // namespace

PictureOverlaySettingsContainer::StyleKeys PictureOverlaySettingsContainer::StyleKeys::For(const QString& prefix) {
    return {prefix + QStringLiteral("FontFamily"),      prefix + QStringLiteral("FontSize"),
            prefix + QStringLiteral("FontWeight"),      prefix + QStringLiteral("FontStyle"),
            prefix + QStringLiteral("TextColor"),       prefix + QStringLiteral("TextAlignment"),
            prefix + QStringLiteral("TextThickness"),   prefix + QStringLiteral("HasShadowEffect"),
            prefix + QStringLiteral("ShadowAmount"),    prefix + QStringLiteral("ShadowColor")};
}

PictureOverlaySettingsContainer::PictureOverlaySettingsContainer(QString containerName)
    : SettingsContainerBase(std::move(containerName)),
      background_(StyleKeys::For(QStringLiteral("Background"))),
      lockscreen_(StyleKeys::For(QStringLiteral("Lockscreen"))) {}

QString PictureOverlaySettingsContainer::FontFamily(const StyleKeys& k) {
    // Where this family is not installed, rendering resolves it to one that is;
    // the stored name is kept.
    return GetRoamingCapable(k.FontFamily, Core::Application::DefaultOverlayFontFamily);
}
void PictureOverlaySettingsContainer::SetFontFamily(const StyleKeys& k, const QString& value) {
    WriteRoamingCapable(k.FontFamily, TextOrNone(value), true);
}

Platform::FontWeight PictureOverlaySettingsContainer::FontWeight(const StyleKeys& k) {
    return GetRoamingCapableText(
        k.FontWeight, Platform::FontWeights::SemiBold, [](const QString& t) { return Extensions::GetFontWeightFromString(t); },
        [&](Platform::FontWeight w) { SetFontWeight(k, w); });
}
void PictureOverlaySettingsContainer::SetFontWeight(const StyleKeys& k, Platform::FontWeight value) {
    WriteRoamingCapable(k.FontWeight, SettingsValue(Encodings::FontWeightText(value)), true);
}

Platform::FontStyle PictureOverlaySettingsContainer::FontStyle(const StyleKeys& k) {
    return GetRoamingCapableText(
        k.FontStyle, Platform::FontStyle::Normal, [](const QString& t) { return Encodings::ReadFontStyle(t); },
        [&](Platform::FontStyle s) { SetFontStyle(k, s); });
}
void PictureOverlaySettingsContainer::SetFontStyle(const StyleKeys& k, Platform::FontStyle value) {
    WriteRoamingCapable(k.FontStyle, SettingsValue(Encodings::FontStyleText(value)), true);
}

float PictureOverlaySettingsContainer::FontSize(const StyleKeys& k) {
    return static_cast<float>(GetRoamingCapable(k.FontSize, double(DefaultFontSize)));
}
void PictureOverlaySettingsContainer::SetFontSize(const StyleKeys& k, float value) {
    RefuseNonFinite(value);
    WriteRoamingCapable(k.FontSize, SettingsValue(double(value)), true);
}

QColor PictureOverlaySettingsContainer::TextColor(const StyleKeys& k) {
    return GetRoamingCapableText(
        k.TextColor, DefaultTextColor, [](const QString& t) { return Extensions::GetColorFromHexString(t, true); },
        [&](const QColor& c) { SetTextColor(k, c); });
}
void PictureOverlaySettingsContainer::SetTextColor(const StyleKeys& k, const QColor& value) {
    WriteRoamingCapable(k.TextColor, SettingsValue(Encodings::ColorText(value)), true);
}

Enums::TextAlignment PictureOverlaySettingsContainer::TextAlignment(const StyleKeys& k) {
    return GetRoamingCapable(k.TextAlignment, Enums::TextAlignment::BottomRight);
}
void PictureOverlaySettingsContainer::SetTextAlignment(const StyleKeys& k, Enums::TextAlignment value) {
    WriteRoamingCapable(k.TextAlignment, SettingsEncoding<Enums::TextAlignment>::Box(value), true);
}

Platform::Thickness PictureOverlaySettingsContainer::TextThickness(const StyleKeys& k) {
    return GetRoamingCapableText(
        k.TextThickness, DefaultThickness, [](const QString& t) { return Encodings::ReadThickness(t); },
        [&](const Platform::Thickness& t) { SetTextThickness(k, t); });
}
void PictureOverlaySettingsContainer::SetTextThickness(const StyleKeys& k, const Platform::Thickness& value) {
    WriteRoamingCapable(k.TextThickness, SettingsValue(Encodings::ThicknessText(value)), true);
}

bool PictureOverlaySettingsContainer::HasShadowEffect(const StyleKeys& k) {
    return GetRoamingCapable(k.HasShadowEffect, true);
}
void PictureOverlaySettingsContainer::SetHasShadowEffect(const StyleKeys& k, bool value) {
    WriteRoamingCapable(k.HasShadowEffect, SettingsValue(value), true);
}

float PictureOverlaySettingsContainer::ShadowAmount(const StyleKeys& k) {
    return static_cast<float>(GetRoamingCapable(k.ShadowAmount, double(DefaultShadowAmount)));
}
void PictureOverlaySettingsContainer::SetShadowAmount(const StyleKeys& k, float value) {
    RefuseNonFinite(value);
    WriteRoamingCapable(k.ShadowAmount, SettingsValue(double(value)), true);
}

QColor PictureOverlaySettingsContainer::ShadowColor(const StyleKeys& k) {
    return GetRoamingCapableText(
        k.ShadowColor, DefaultShadowColor, [](const QString& t) { return Extensions::GetColorFromHexString(t, true); },
        [&](const QColor& c) { SetShadowColor(k, c); });
}
void PictureOverlaySettingsContainer::SetShadowColor(const StyleKeys& k, const QColor& value) {
    WriteRoamingCapable(k.ShadowColor, SettingsValue(Encodings::ColorText(value)), true);
}

bool PictureOverlaySettingsContainer::IsSyncSettingsEnabled() {
    return GetRoamingCapable(IsSyncSettingsEnabledKey, true);
}
void PictureOverlaySettingsContainer::SetIsSyncSettingsEnabled(bool value) {
    WriteRoamingCapable(IsSyncSettingsEnabledKey, SettingsValue(value), true);
}

void PictureOverlaySettingsContainer::CopyStyle(const StyleKeys& from, const StyleKeys& to) {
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

void PictureOverlaySettingsContainer::SyncSettings(Enums::PersonalizationTarget source) {
    switch (source) {
    case Enums::PersonalizationTarget::Background: CopyStyle(background_, lockscreen_); break;
    case Enums::PersonalizationTarget::Lockscreen: CopyStyle(lockscreen_, background_); break;
    default: break;
    }
}

void PictureOverlaySettingsContainer::SwitchContextualDataContainer(bool roam) {
    std::vector<RoamingValue> values;
    for (const StyleKeys* k : {&background_, &lockscreen_}) {
        values.push_back(RoamingValue::Boxed(k->FontFamily, [this, k] { return FontFamily(*k); }));
        values.push_back({k->FontWeight, [this, k] { return SettingsValue(Encodings::FontWeightText(FontWeight(*k))); }});
        values.push_back({k->FontStyle, [this, k] { return SettingsValue(Encodings::FontStyleText(FontStyle(*k))); }});
        values.push_back(RoamingValue::Boxed(k->FontSize, [this, k] { return FontSize(*k); }));
        values.push_back(RoamingValue::Boxed(k->TextAlignment, [this, k] { return TextAlignment(*k); }));
        values.push_back(
            {k->TextThickness, [this, k] { return SettingsValue(Encodings::ThicknessText(TextThickness(*k))); }});
        values.push_back({k->TextColor, [this, k] { return SettingsValue(Encodings::ColorText(TextColor(*k))); }});
        values.push_back(RoamingValue::Boxed(k->HasShadowEffect, [this, k] { return HasShadowEffect(*k); }));
        values.push_back(RoamingValue::Boxed(k->ShadowAmount, [this, k] { return ShadowAmount(*k); }));
        values.push_back({k->ShadowColor, [this, k] { return SettingsValue(Encodings::ColorText(ShadowColor(*k))); }});
    }
    values.push_back(RoamingValue::Boxed(IsSyncSettingsEnabledKey, [this] { return IsSyncSettingsEnabled(); }));
    if (MoveRoamingValues(roam, values)) SendTelemetryData();
}

void PictureOverlaySettingsContainer::SendStyleSnapshot(const StyleKeys& k, const QString& eventName) {
    Core::StringProperties properties;
    properties.set(IsSyncSettingsEnabledKey, Platform::BooleanText(IsSyncSettingsEnabled()));
    properties.set(k.FontFamily, FontFamily(k));
    properties.set(k.FontWeight, Encodings::FontWeightText(FontWeight(k)));
    properties.set(k.FontStyle, Encodings::FontStyleText(FontStyle(k)));
    properties.set(k.FontSize, SnapshotTexts::Single(FontSize(k)));
    properties.set(k.TextAlignment, Platform::EnumName(TextAlignment(k)));
    properties.set(k.TextThickness, SnapshotTexts::Thickness(TextThickness(k)));
    properties.set(k.TextColor, Encodings::ColorText(TextColor(k)));
    properties.set(k.HasShadowEffect, Platform::BooleanText(HasShadowEffect(k)));
    properties.set(k.ShadowAmount, SnapshotTexts::Single(ShadowAmount(k)));
    properties.set(k.ShadowColor, Encodings::ColorText(ShadowColor(k)));
    TrackSnapshot(eventName, properties);
}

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
