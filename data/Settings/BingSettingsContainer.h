#pragma once
#include "data/Settings/OnlineSourceSettingsContainer.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// The options of the Bing daily-picture archive, with its market and picture quality.
class BingSettingsContainer final : public OnlineSourceSettingsContainer<IBingSettingsContainer> {
public:
    explicit BingSettingsContainer(QString containerName = QStringLiteral("BingSettings"));

    Pictures::BingRegionalSource RegionalDailyImagesSource() override;
    void SetRegionalDailyImagesSource(Pictures::BingRegionalSource value) override;
    // A picture format key of the archive ("auto" unless chosen); a blank one deletes the key.
    QString PictureQualityLevelKey() override;
    void SetPictureQualityLevelKey(const QString& value) override;

protected:
    // The size of the format the quality key names.
    QSizeF DefaultOptimalPictureSize() override;
    std::vector<SettingRow> SourceRows() override;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
