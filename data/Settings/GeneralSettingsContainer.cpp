/*
 * Reads and writes the program-wide settings through the base container's helpers and reports them
 * as one telemetry snapshot. Getters supply a default where a stored value may be missing. The
 * display setters compare, write and then call SendTelemetryData, which reads values back through
 * the same getters, so the write has to come first. The theme, privacy and audience setters only
 * write; sending the snapshot is left to their callers.
 */
#include "data/Settings/GeneralSettingsContainer.h"

#include "core/Application.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Core::Enums::PrivacyMode;
using Enums::ApplicationTheme;
using Platform::SettingsValue;

namespace {

// These texts are the keys in the store, so changing one would leave a value saved under the old
// key unread. This key, like those for privacy mode and audience, is also the row name in the
// snapshot.
const QString kApplicationTheme = QStringLiteral("ApplicationTheme");
const QString kPrivacyMode = QStringLiteral("PrivacyMode");
const QString kDisplaySize = QStringLiteral("DisplaySize");
// The stored spelling is shorter than the method name and has to stay as it is for existing values
// to be found.
const QString kHasDynamicDisplayManagement = QStringLiteral("HasDynamicDisplayMngmt");
// The one roaming-capable setting here.
const RoamingSetting<bool> IsDonationMenuActivatedSetting{QStringLiteral("IsDonationMenuActivated"), true,
                                                          QStringLiteral("IsDonationMenuActivated")};
const QString kDismissUpdateCheckTo = QStringLiteral("DismissUpdateCheckTo");
const QString kAudience = QStringLiteral("Audience");
const QString kDataFromBackground = QStringLiteral("DataFromBackground");

} // namespace

// Inside the class the plain name ApplicationTheme finds this method, so the template argument and
// the parameters spell out Enums::ApplicationTheme. In front of "::" only types and namespaces are
// looked up, which is why ApplicationTheme::Default still works. The setter is passed along so
// that the default can be stored.
ApplicationTheme GeneralSettingsContainer::ApplicationTheme() {
    return GetLocalStoringDefault<Enums::ApplicationTheme>(
        kApplicationTheme, ApplicationTheme::Default, [this](Enums::ApplicationTheme v) { SetApplicationTheme(v); });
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
    // Compares both sides exactly, since QSizeF's own equality is fuzzy and could take a tiny
    // change for none. With nothing stored, the current size is the 1920 by 1080 fallback, so
    // setting that same size writes nothing.
    if (current.width() == value.width() && current.height() == value.height()) return;
    WriteLocal(kDisplaySize, value, true);
    SendTelemetryData();
}

QSizeF GeneralSettingsContainer::DisplayPreviewSize() {
    const QSizeF size = DisplaySize();
    const double percent = PreviewPercent();
    // The percent is a fraction: 1920 by 1080 at 0.277 gives about 531.84 by 299.16, not rounded
    // to whole pixels.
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
    // Stands outside the change check, so leaving the same note twice signals twice. The write
    // comes first so that a process reacting to the signal can read the new note.
    if (value && !value->trimmed().isEmpty()) Platform::AppData::ApplicationData::Current().SignalDataChanged();
}

bool GeneralSettingsContainer::IsDonationMenuActivated() { return Get(IsDonationMenuActivatedSetting); }

void GeneralSettingsContainer::SetIsDonationMenuActivated(bool value) { Set(IsDonationMenuActivatedSetting, value); }

QDateTime GeneralSettingsContainer::DismissUpdateCheckTo() {
    // The default lies one minute in the past, so without a stored dismissal the moment returned
    // is already over.
    return GetLocalStoringDefault<QDateTime>(kDismissUpdateCheckTo, Platform::Clock::Now().addSecs(-60),
                                             [this](const QDateTime& v) { SetDismissUpdateCheckTo(v); });
}

void GeneralSettingsContainer::SetDismissUpdateCheckTo(const QDateTime& value) {
    WriteLocal(kDismissUpdateCheckTo, value, false);
}

QString GeneralSettingsContainer::Audience() { return GetLocalIfType<QString>(kAudience).value_or(QString("")); }

void GeneralSettingsContainer::SetAudience(const QString& value) { WriteLocal(kAudience, TextOrNone(value), true); }

void GeneralSettingsContainer::InitializePrivacy() {
    auto flight = Core::Application::FlightIdentifier();
    if (!flight) return;
    QString rest = flight->trimmed();
    // "Stable" becomes empty and ends the method below, while "stable-beta" leaves "-beta" and
    // counts as a preview.
    rest.remove(QStringLiteral("stable"), Qt::CaseInsensitive);
    if (rest.isEmpty() || PrivacyMode() == PrivacyMode::Full) return;
    SetPrivacyMode(PrivacyMode::Full);
    SendTelemetryData();
}

void GeneralSettingsContainer::SendTelemetryData() {
    if (!HasChanged()) return;
    // Read once so that the width and height rows come from the same stored size. The rows capture
    // it by reference, so the table must not outlive this call.
    const QSizeF size = DisplaySize();
    // The settings table of the snapshot; the roaming switch moves nothing here.
    const std::vector<SettingRow> table = {
        SnapshotRow(QStringLiteral("DisplaySize.Width"), [&] { return NumberText(size.width()); }),
        SnapshotRow(QStringLiteral("DisplaySize.Height"), [&] { return NumberText(size.height()); }),
        SnapshotRow(kApplicationTheme, [this] { return Platform::EnumName(ApplicationTheme()); }),
        Row(IsDonationMenuActivatedSetting),
        SnapshotRow(kPrivacyMode, [this] { return Platform::EnumName(PrivacyMode()); }),
        SnapshotRow(kAudience, [this] { return Audience(); }),
    };
    TrackSnapshot(QStringLiteral("SetSettings.General"), SnapshotProperties(table));
}

} // namespace Quorvel::BrightmereApp::Data::Containers
