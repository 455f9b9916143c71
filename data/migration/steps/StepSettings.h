#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "data/Settings/BackgroundSettingsContainer.h"
#include "data/Settings/BingSettingsContainer.h"
#include "data/Settings/LockscreenSettingsContainer.h"
#include "data/Settings/NetworkSettingsContainer.h"
#include "data/Settings/WinSpotlightSettingsContainer.h"
#include "data/migration/steps/StepSupport.h"
#include "platform/AppData/ApplicationData.h"

// What the steps of the later versions add to StepSupport.h: the containers
// by their classes (for the properties the steps go through), the variant of
// a container not in use, and the tests of stored values they share.
namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {

using Platform::AppData::SettingsContainer;

Containers::BackgroundSettingsContainer& BackgroundContainer();
Containers::LockscreenSettingsContainer& LockscreenContainer();
Containers::BingSettingsContainer& BingContainer();
Containers::WinSpotlightSettingsContainer& WinSpotlightContainer();
Containers::NetworkSettingsContainer& NetworkContainer();

// The part of a roaming-capable container that is not in use.
Target InactivePart(Containers::SettingsContainerBase& container);

// A stored value that is present and not none.
std::optional<SettingsValue> PresentValue(const SettingsContainer& part, const QString& key);

// A record's "PictureType" when present and not none; a value of another type
// than a 32-bit integer throws InvalidCastException.
std::optional<std::int32_t> StoredPictureType(const CompositeValue& record);

// Gives a Windows Spotlight record its "PictureIds" unless it holds them;
// false when the record is left as it was.
bool AddMissingPictureIds(CompositeValue& record);

// A value's text for the logging data; a null text for none.
QString LoggedText(const std::optional<SettingsValue>& value);

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps
