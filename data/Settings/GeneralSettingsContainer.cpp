#include "data/Settings/GeneralSettingsContainer.h"

#include "core/Application.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Core::Enums::PrivacyMode;
using Enums::ApplicationTheme;
using Platform::SettingsValue;

namespace {

const QString kApplicationTheme = QStringLiteral("ApplicationTheme");
const QString kPrivacyMode = QStringLiteral("PrivacyMode");
const QString kDisplaySize = QStringLiteral("DisplaySize");
const QString kHasDynamicDisplayManagement = QStringLiteral("HasDynamicDisplayMngmt");
const QString kIsDonationMenuActivated = QStringLiteral("IsDonationMenuActivated");
const QString kDismissUpdateCheckTo = QStringLiteral("DismissUpdateCheckTo");
const QString kAudience = QStringLiteral("Audience");
const QString kDataFromBackground = QStringLiteral("DataFromBackground");

} // namespace

ApplicationTheme GeneralSettingsContainer::ApplicationTheme() {
    return GetLocalStoringDefault<Enums::ApplicationTheme>(kApplicationTheme, ApplicationTheme::Default,
                                                           [this](Enums::ApplicationTheme v) { SetApplicationTheme(v); });
}

void GeneralSettingsContainer::SetApplicationTheme(Enums::ApplicationTheme value) {
    WriteLocal(kApplicationTheme, SettingsEncoding<Enums::ApplicationTheme>::Box(value), true);
}

PrivacyMode GeneralSettingsContainer::PrivacyMode() {
    return GetLocalStoringDefault<Core::Enums::PrivacyMode>(kPrivacyMode, PrivacyMode::Full,
                                                            [this](Core::Enums::PrivacyMode v) { SetPrivacyMode(v); });
}

void GeneralSettingsContainer::SetPrivacyMode(Core::Enums::PrivacyMode value) {
    WriteLocal(kPrivacyMode, SettingsEncoding<Core::Enums::PrivacyMode>::Box(value), true);
}

QSizeF GeneralSettingsContainer::DisplaySize() {
    return GetLocalIfType<QSizeF>(kDisplaySize).value_or(QSizeF(1920, 1080));
}

void GeneralSettingsContainer::SetDisplaySize(const QSizeF& value) {
    const QSizeF current = DisplaySize();
    if (current.width() == value.width() && current.height() == value.height()) return;
    WriteLocal(kDisplaySize, value, true);
    SendTelemetryData();
}

QSizeF GeneralSettingsContainer::DisplayPreviewSize() {
    const QSizeF size = DisplaySize();
    const double percent = PreviewPercent();
    return QSizeF(size.width() * percent, size.height() * percent);
}

bool GeneralSettingsContainer::HasDynamicDisplayManagement() {
    return GetLocal<bool>(kHasDynamicDisplayManagement, true);
}

void GeneralSettingsContainer::SetHasDynamicDisplayManagement(bool value) {
    if (HasDynamicDisplayManagement() == value) return;
    WriteLocal(kHasDynamicDisplayManagement, value, true);
    SendTelemetryData();
}

std::optional<QString> GeneralSettingsContainer::DataFromBackground() {
    return GetLocalIfType<QString>(kDataFromBackground);
}

void GeneralSettingsContainer::SetDataFromBackground(const std::optional<QString>& value) {
    if (DataFromBackground() != value) WriteLocal(kDataFromBackground, ValueOrNone(value), false);
    if (value && !value->trimmed().isEmpty()) Platform::AppData::ApplicationData::Current().SignalDataChanged();
}

bool GeneralSettingsContainer::IsDonationMenuActivated() {
    return GetRoamingCapable<bool>(kIsDonationMenuActivated, true);
}

void GeneralSettingsContainer::SetIsDonationMenuActivated(bool value) {
    WriteRoamingCapable(kIsDonationMenuActivated, value, true);
}

QDateTime GeneralSettingsContainer::DismissUpdateCheckTo() {
    return GetLocalStoringDefault<QDateTime>(kDismissUpdateCheckTo, Platform::Clock::Now().addSecs(-60),
                                             [this](const QDateTime& v) { SetDismissUpdateCheckTo(v); });
}

void GeneralSettingsContainer::SetDismissUpdateCheckTo(const QDateTime& value) {
    WriteLocal(kDismissUpdateCheckTo, value, false);
}

QString GeneralSettingsContainer::Audience() {
    return GetLocalIfType<QString>(kAudience).value_or(QString(""));
}

void GeneralSettingsContainer::SetAudience(const QString& value) {
    WriteLocal(kAudience, TextOrNone(value), true);
}

void GeneralSettingsContainer::InitializePrivacy() {
    auto flight = Core::Application::FlightIdentifier();
    if (!flight) return;
    QString rest = flight->trimmed();
    rest.remove(QStringLiteral("stable"), Qt::CaseInsensitive);
    if (rest.isEmpty() || PrivacyMode() == PrivacyMode::Full) return;
    SetPrivacyMode(PrivacyMode::Full);
    SendTelemetryData();
}

void GeneralSettingsContainer::SendTelemetryData() {
    if (!HasChanged()) return;
    const QSizeF size = DisplaySize();
    Core::StringProperties p;
    p.set(QStringLiteral("IsRoamingEnabled"), Platform::BooleanText(IsRoamingEnabled()));
    p.set(QStringLiteral("DisplaySize.Width"), NumberText(size.width()));
    p.set(QStringLiteral("DisplaySize.Height"), NumberText(size.height()));
    p.set(QStringLiteral("ApplicationTheme"), Platform::EnumName(ApplicationTheme()));
    p.set(QStringLiteral("IsDonationMenuActivated"), Platform::BooleanText(IsDonationMenuActivated()));
    p.set(QStringLiteral("PrivacyMode"), Platform::EnumName(PrivacyMode()));
    p.set(QStringLiteral("Audience"), Audience());
    TrackSnapshot(QStringLiteral("SetSettings.General"), p);
}

} // namespace Quorvel::BrightmereApp::Data::Containers
