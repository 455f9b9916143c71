#pragma once
#include "data/Settings/TargetSettingsContainer.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// The desktop background's source, slideshow, fitting, overlay choice, change time, pause
// and current pictures.
class BackgroundSettingsContainer final : public TargetSettingsContainer<IBackgroundSettingsContainer> {
public:
    explicit BackgroundSettingsContainer(QString containerName = QStringLiteral("BackgroundSettings"))
        : TargetSettingsContainer(std::move(containerName), Enums::PersonalizationTarget::Background,
                                  QStringLiteral("SetSettings.Background")) {}
};

} // namespace Quorvel::BrightmereApp::Data::Containers
