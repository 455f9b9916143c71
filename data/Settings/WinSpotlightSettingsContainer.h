#pragma once
#include "data/Settings/OnlineSourceSettingsContainer.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// The options of the Windows Spotlight pictures.
class WinSpotlightSettingsContainer final : public OnlineSourceSettingsContainer<IWinSpotlightSettingsContainer> {
public:
    explicit WinSpotlightSettingsContainer(QString containerName = QStringLiteral("WinSpotlightSettings"));

protected:
    // The display size of the general settings.
    QSizeF DefaultOptimalPictureSize() override;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
