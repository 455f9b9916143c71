#include "data/migration/steps/StepSettings.h"

#include "data/migration/steps/StepSupport.h"

#include "data/Settings.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {

Containers::BackgroundSettingsContainer& BackgroundContainer() {
    return dynamic_cast<Containers::BackgroundSettingsContainer&>(ContainerOf(PictureSource::Background));
}
Containers::LockscreenSettingsContainer& LockscreenContainer() {
    return dynamic_cast<Containers::LockscreenSettingsContainer&>(ContainerOf(PictureSource::Lockscreen));
}
Containers::BingSettingsContainer& BingContainer() {
    return dynamic_cast<Containers::BingSettingsContainer&>(ContainerOf(PictureSource::Bing));
}
Containers::WinSpotlightSettingsContainer& WinSpotlightContainer() {
    return dynamic_cast<Containers::WinSpotlightSettingsContainer&>(ContainerOf(PictureSource::WinSpotlight));
}
Containers::NetworkSettingsContainer& NetworkContainer() {
    return dynamic_cast<Containers::NetworkSettingsContainer&>(*Settings::NetworkSettingsContainer());
}

Target InactivePart(Containers::SettingsContainerBase& container) {
    return ActivePart(container) == Target::Roaming ? Target::Local : Target::Roaming;
}

std::optional<SettingsValue> PresentValue(const SettingsContainer& part, const QString& key) {
    auto value = part.Lookup(key);
    if (!value || value->isNone()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> StoredPictureType(const CompositeValue& record) {
    auto it = record.find(QStringLiteral("PictureType"));
    if (it == record.end() || it->second.isNone()) return std::nullopt;
    return it->second.toInt32();
}

bool AddMissingPictureIds(CompositeValue& record) {
    if (StoredPictureType(record) != 1 || HasPictureIds(record)) return false;
    AddOrUpdate(record, QStringLiteral("PictureIds"), RecordPictureIdentifiers(record));
    return true;
}

QString LoggedText(const std::optional<SettingsValue>& value) {
    if (!value || value->isNone()) return QString();
    return value->displayText();
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps
