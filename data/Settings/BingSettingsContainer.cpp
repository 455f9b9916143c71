#include "data/Settings/BingSettingsContainer.h"

#include "data/Pictures/PictureLoader.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Platform::SettingsValue;

namespace {
const QString RegionalDailyImagesSourceKey = QStringLiteral("RegionalDailyImagesSource");
const QString PictureQualityLevelKeyKey = QStringLiteral("PictureQualityLevelKey");
} // namespace

BingSettingsContainer::BingSettingsContainer(QString containerName)
    : OnlineSourceSettingsContainer(std::move(containerName),
                                    {QStringLiteral("Bing"), Pictures::PictureType::Bing,
                                     QStringLiteral("AutosaveBingImagesFolderName"), Core::Enums::ExceptionCode::BSC001}) {}

Pictures::BingRegionalSource BingSettingsContainer::RegionalDailyImagesSource() {
    return GetRoamingCapable(RegionalDailyImagesSourceKey, Pictures::BingRegionalSource::Auto);
}
void BingSettingsContainer::SetRegionalDailyImagesSource(Pictures::BingRegionalSource value) {
    WriteRoamingCapable(RegionalDailyImagesSourceKey, SettingsEncoding<Pictures::BingRegionalSource>::Box(value), true);
}

QString BingSettingsContainer::PictureQualityLevelKey() {
    return GetRoamingCapable(PictureQualityLevelKeyKey, QStringLiteral("auto"));
}
void BingSettingsContainer::SetPictureQualityLevelKey(const QString& value) {
    WriteRoamingCapable(PictureQualityLevelKeyKey, TextOrNone(value), true);
}

QSizeF BingSettingsContainer::DefaultOptimalPictureSize() {
    return Pictures::PictureLoader::GetFormat(PictureQualityLevelKey()).Size();
}

void BingSettingsContainer::AddSourceProperties(Core::StringProperties& properties) {
    // The snapshot's name differs from the key's ("Image", singular).
    properties.set(QStringLiteral("RegionalDailyImageSource"), Platform::EnumName(RegionalDailyImagesSource()));
}

void BingSettingsContainer::AddSourceRoamingValues(std::vector<RoamingValue>& values) {
    values.push_back(RoamingValue::Boxed(RegionalDailyImagesSourceKey, [this] { return RegionalDailyImagesSource(); }));
    values.push_back(RoamingValue::Boxed(PictureQualityLevelKeyKey, [this] { return PictureQualityLevelKey(); }));
}

} // namespace Quorvel::BrightmereApp::Data::Containers
