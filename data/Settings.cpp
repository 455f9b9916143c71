/*
 * Hands out one settings container per area, created on first request and returned through its
 * interface. All accessors go through Instance, which holds the object for the life of the
 * process. Callers therefore share the same object, may keep the pointer and must not delete it.
 */
#include "data/Settings.h"

#include "data/Settings/BackgroundSettingsContainer.h"
#include "data/Settings/BingSettingsContainer.h"
#include "data/Settings/GeneralSettingsContainer.h"
#include "data/Settings/LockscreenSettingsContainer.h"
#include "data/Settings/NetworkSettingsContainer.h"
#include "data/Settings/PageStateSettingsContainer.h"
#include "data/Settings/PictureOverlaySettingsContainer.h"
#include "data/Settings/TasksSettingsContainer.h"
#include "data/Settings/WinSpotlightSettingsContainer.h"

namespace Quorvel::BrightmereApp::Data {

namespace {
// Made once (thread-safe static initialisation) and never destroyed: threads
// still running at exit may use it.
template <typename Container>
Container* Instance(const char* name) {
    // The static belongs to the template instantiation, so there is one object per Container type,
    // not per name. A second accessor with the same type and another name would get the first
    // object, its own name ignored. If the constructor throws, the next call tries again. A
    // constructor must not ask for its own container through Settings, because re-entering this
    // initialisation is undefined behaviour.
    static Container* const instance = new Container(QString::fromLatin1(name));
    return instance;
}
} // namespace

Containers::IPageStateSettingsContainer* Settings::PageStateSettingsContainer() {
    return Instance<Containers::PageStateSettingsContainer>("PageState");
}
Containers::IGeneralSettingsContainer* Settings::GeneralSettingsContainer() {
    return Instance<Containers::GeneralSettingsContainer>("GeneralSettings");
}
Containers::INetworkSettingsContainer* Settings::NetworkSettingsContainer() {
    return Instance<Containers::NetworkSettingsContainer>("NetworkSettings");
}
Containers::IBackgroundSettingsContainer* Settings::BackgroundSettingsContainer() {
    return Instance<Containers::BackgroundSettingsContainer>("BackgroundSettings");
}
Containers::ILockscreenSettingsContainer* Settings::LockscreenSettingsContainer() {
    return Instance<Containers::LockscreenSettingsContainer>("LockscreenSettings");
}
Containers::IBingSettingsContainer* Settings::BingSettingsContainer() {
    return Instance<Containers::BingSettingsContainer>("BingSettings");
}
Containers::IWinSpotlightSettingsContainer* Settings::WinSpotlightSettingsContainer() {
    return Instance<Containers::WinSpotlightSettingsContainer>("WinSpotlightSettings");
}
Containers::ITasksSettingsContainer* Settings::TasksSettingsContainer() {
    return Instance<Containers::TasksSettingsContainer>("TasksSettings");
}
Containers::IPictureOverlaySettingsContainer* Settings::PictureOverlaySettingsContainer() {
    // Converting to the interface pointer requires the complete concrete class, which is why the
    // container headers are included in this source.
    return Instance<Containers::PictureOverlaySettingsContainer>("PictureOverlaySettings");
}

} // namespace Quorvel::BrightmereApp::Data
