#pragma once
#include "data/Settings/TargetSettingsContainer.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// The lock screen's source, slideshow, fitting, overlay choice, change time, pause
// and current pictures.
class LockscreenSettingsContainer final : public TargetSettingsContainer<ILockscreenSettingsContainer> {
public:
    explicit LockscreenSettingsContainer(QString containerName = QStringLiteral("LockscreenSettings"))
        : TargetSettingsContainer(std::move(containerName), Enums::PersonalizationTarget::Lockscreen,
                                  QStringLiteral("SetSettings.Lockscreen")) {}
};

} // namespace Quorvel::BrightmereApp::Data::Containers
