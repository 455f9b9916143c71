/*
 * Writes the selected shell page to the local settings under a fixed key, and offers no getter of
 * its own.
 */
#pragma once
#include "data/Settings/IPageStateSettingsContainer.h"
#include "data/Settings/SettingsContainerBase.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// "PageState": the shell page selected last.
class PageStateSettingsContainer : public SettingsContainerBase, public IPageStateSettingsContainer {
public:
    explicit PageStateSettingsContainer(QString containerName = QStringLiteral("PageState"))
        : SettingsContainerBase(std::move(containerName)) {}

    // The page key is boxed by its settings encoding first, so whoever reads this value has to use
    // the same encoding.
    void SetShellPageSelectedSettings(Core::Enums::PageKey value) override {
        WriteLocal(QStringLiteral("ShellPageSelectedSettings"), SettingsEncoding<Core::Enums::PageKey>::Box(value),
                   false);
    }
};

} // namespace Quorvel::BrightmereApp::Data::Containers
