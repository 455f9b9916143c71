#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "data/Settings/SettingsContainerBase.h"
#include "data/WinSpotlightProviderDataContainer.h"
#include "platform/SettingsValue.h"
#include "platform/Storage/StorageItems.h"

#include <QCoroTask>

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

// Windows Spotlight picture identifiers. The path between the host and the
// last "/" of an https address, none when the address has no such path.
std::optional<QString> SpotlightPicturePath(const QString& address);
// The picture's identifier: that path when it is one segment, the address's
// last path segment when it is longer, "1" when there is none.
QString GetPictureIdentifier(const QUrl& address);
// The identifiers of a record's two addresses ("DefaultPictureUri",
// "DefaultLandscapePictureUri"); a missing value or one that is no absolute
// address throws.
QStringList RecordPictureIdentifiers(const CompositeValue& record);
// True when the record holds "PictureIds" whose text is not blank.
bool HasPictureIds(const CompositeValue& record);

// Runs `work` on the used-pictures store, which is closed afterwards whether
// the work succeeded or threw.
QCoro::Task<>
WithUsedPicturesStoreAsync(std::function<QCoro::Task<>(DataContainers::WinSpotlightProviderDataContainer&)> work);

// The local folder, and a folder of that name directly in it; null when
// either is missing.
QCoro::Task<Platform::Storage::StorageFolderPtr> LocalFolderAsync();
QCoro::Task<Platform::Storage::StorageFolderPtr> LocalSubfolderAsync(QString name);
// Deletes a folder of the local folder with all it holds; a missing one is no
// failure, a failed deletion is reported and swallowed.
QCoro::Task<> DeleteLocalSubfolderAsync(QString name);
// Removes the settings sub-container of that name from the local (or roaming)
// settings when it is there.
void DeleteSettingsContainer(bool roaming, const QString& name);

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps
