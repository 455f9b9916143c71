#include "data/Settings/BingSettingsContainer.h"

#include "data/Pictures/PictureLoader.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::Containers {

namespace {
// The snapshot's name differs from the key's ("Image", singular).
const RoamingSetting<Pictures::BingRegionalSource> RegionalSourceSetting{QStringLiteral("RegionalDailyImagesSource"),
                                                                         Pictures::BingRegionalSource::Auto,
                                                                         QStringLiteral("RegionalDailyImageSource")};
// A stored key that names no format (another version's, a hand edit) cannot
// be read: every step that sizes the archive's pictures would fail on it.
QString QualityKeyFromText(const QString& key) {
    // Without the imaging start-up there is no format table to tell.
    if (!Pictures::PictureLoader::GetFormatAction) return key;
    try {
        Pictures::PictureLoader::GetFormat(key);
    } catch (const Platform::InvalidOperationException& e) {
        throw Platform::FormatException(e.Message());
    }
    return key;
}
const RoamingSetting<QString> PictureQualitySetting{QStringLiteral("PictureQualityLevelKey"), QStringLiteral("auto"),
                                                    {}, nullptr, QualityKeyFromText};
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
