#pragma once

#include "data/Settings/IGeneralSettingsContainer.h"
#include "data/Settings/INetworkSettingsContainer.h"
#include "data/Settings/IOnlineSourceSettingsContainer.h"
#include "data/Settings/IPageStateSettingsContainer.h"
#include "data/Settings/IPictureOverlaySettingsContainer.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "data/Settings/ITasksSettingsContainer.h"

namespace Quorvel::BrightmereApp::Data {

// The one place every layer obtains a settings container: one instance of each
// per process, made with its container name on first use (which touches no
// store) and kept until the process ends. Safe from any thread.
class Settings {
public:
    static Containers::IPageStateSettingsContainer* PageStateSettingsContainer();
    static Containers::IGeneralSettingsContainer* GeneralSettingsContainer();
    static Containers::INetworkSettingsContainer* NetworkSettingsContainer();
    static Containers::IBackgroundSettingsContainer* BackgroundSettingsContainer();
    static Containers::ILockscreenSettingsContainer* LockscreenSettingsContainer();
    static Containers::IBingSettingsContainer* BingSettingsContainer();
    static Containers::IWinSpotlightSettingsContainer* WinSpotlightSettingsContainer();
    static Containers::ITasksSettingsContainer* TasksSettingsContainer();
    static Containers::IPictureOverlaySettingsContainer* PictureOverlaySettingsContainer();
};

} // namespace Quorvel::BrightmereApp::Data
