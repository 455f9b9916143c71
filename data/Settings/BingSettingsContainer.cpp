#include "data/Settings/BingSettingsContainer.h"

#include "data/Pictures/PictureLoader.h"

namespace Quorvel::BrightmereApp::Data::Containers {

namespace {
// The snapshot's name differs from the key's ("Image", singular).
const RoamingSetting<Pictures::BingRegionalSource> RegionalSourceSetting{QStringLiteral("RegionalDailyImagesSource"),
                                                                         Pictures::BingRegionalSource::Auto,
                                                                         QStringLiteral("RegionalDailyImageSource")};
const RoamingSetting<QString> PictureQualitySetting{QStringLiteral("PictureQualityLevelKey"), QStringLiteral("auto")};
} // namespace

BingSettingsContainer::BingSettingsContainer(QString containerName)
    : OnlineSourceSettingsContainer(std::move(containerName), {QStringLiteral("Bing"), Pictures::PictureType::Bing,
                                                               QStringLiteral("AutosaveBingImagesFolderName"),
                                                               Core::Enums::ExceptionCode::BSC001}) {}

Pictures::BingRegionalSource BingSettingsContainer::RegionalDailyImagesSource() { return Get(RegionalSourceSetting); }
void BingSettingsContainer::SetRegionalDailyImagesSource(Pictures::BingRegionalSource value) {
    Set(RegionalSourceSetting, value);
}

QString BingSettingsContainer::PictureQualityLevelKey() { return Get(PictureQualitySetting); }
void BingSettingsContainer::SetPictureQualityLevelKey(const QString& value) { Set(PictureQualitySetting, value); }

QSizeF BingSettingsContainer::DefaultOptimalPictureSize() {
    return Pictures::PictureLoader::GetFormat(PictureQualityLevelKey()).Size();
}

std::vector<SettingsContainerBase::SettingRow> BingSettingsContainer::SourceRows() {
    return {Row(RegionalSourceSetting), Row(PictureQualitySetting)};
}

} // namespace Quorvel::BrightmereApp::Data::Containers
