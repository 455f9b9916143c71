/*
 * Supplies the online-source base with the values that set Windows Spotlight apart, and with its
 * default picture size.
 */
#include "data/Settings/WinSpotlightSettingsContainer.h"

#include "data/Settings.h"

namespace Quorvel::BrightmereApp::Data::Containers {

WinSpotlightSettingsContainer::WinSpotlightSettingsContainer(QString containerName)
    : OnlineSourceSettingsContainer(std::move(containerName),
                                    {QStringLiteral("WinSpotlight"), Pictures::PictureType::WindowsSpotlight,
                                     QStringLiteral("AutosaveWinSpotlightImagesFolderName"),
                                     Core::Enums::ExceptionCode::WSC001}) {}

// Asked of the general settings at each call and not kept here, so the default follows a display
// size changed later.
QSizeF WinSpotlightSettingsContainer::DefaultOptimalPictureSize() {
    return Settings::GeneralSettingsContainer()->DisplaySize();
}

} // namespace Quorvel::BrightmereApp::Data::Containers
