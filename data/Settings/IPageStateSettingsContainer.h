/*
 * Lets a caller set the shell page's selected PageKey; the interface offers no way to read it
 * back.
 */
#pragma once
#include "core/Enums/PageKey.h"

namespace Quorvel::BrightmereApp::Data::Containers {

class IPageStateSettingsContainer {
public:
    virtual ~IPageStateSettingsContainer() = default;
    virtual void SetShellPageSelectedSettings(Core::Enums::PageKey value) = 0;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
