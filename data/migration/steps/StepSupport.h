#pragma once
#include <QString>
#include <optional>

#include "data/Settings/SettingsContainerBase.h"
#include "platform/SettingsValue.h"

// What the steps share: the containers as the steps reach them, the current
// pictures as stored records, and the write rule inside a record.
namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {

using Platform::CompositeValue;
using Platform::SettingsValue;
using Target = Containers::SettingsContainerBase::Target;

// The picture sources that keep a current picture ("CurrentImage" of the
// container's local part).
enum class PictureSource { Background, Lockscreen, Bing, WinSpotlight };

// The source's container, as the settings facade hands it out.
Containers::SettingsContainerBase& ContainerOf(PictureSource source);

// The stored record; none when it is absent or no composite.
std::optional<CompositeValue> CurrentImageComposite(PictureSource source);
// Stores the record as the current picture, without announcing a change.
void SetCurrentImageComposite(PictureSource source, const CompositeValue& value);

// The containers of the facade that have no picture of their own.
Containers::SettingsContainerBase& TasksContainer();
Containers::SettingsContainerBase& PageStateContainer();
Containers::SettingsContainerBase& GeneralContainer();

// The part a roaming-capable key lives in now: roaming unless the user
// switched roaming off for the container.
Target ActivePart(Containers::SettingsContainerBase& container);

// The trimming write inside a record: a value that is none, or text that is
// blank once trimmed, removes the key; anything else sets it.
void AddOrUpdate(CompositeValue& composite, const QString& key, const SettingsValue& value);

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps
