#include "data/migration/steps/StepSupport.h"

#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "data/Settings/BackgroundSettingsContainer.h"
#include "data/Settings/BingSettingsContainer.h"
#include "data/Settings/LockscreenSettingsContainer.h"
#include "data/Settings/WinSpotlightSettingsContainer.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/AppData/SettingsStore.h"
#include "platform/Exception.h"
#include "platform/Paths.h"

#include <QRegularExpression>

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {

namespace {
// Every facade container is one of ours, so the cast cannot miss.
template <typename Concrete, typename Interface>
Concrete& Concretely(Interface* container) {
    return dynamic_cast<Concrete&>(*container);
}

template <typename Work>
decltype(auto) WithSource(PictureSource source, Work work) {
    switch (source) {
    case PictureSource::Background:
        return work(Concretely<Containers::BackgroundSettingsContainer>(Settings::BackgroundSettingsContainer()));
    case PictureSource::Lockscreen:
        return work(Concretely<Containers::LockscreenSettingsContainer>(Settings::LockscreenSettingsContainer()));
    case PictureSource::Bing:
        return work(Concretely<Containers::BingSettingsContainer>(Settings::BingSettingsContainer()));
    case PictureSource::WinSpotlight:
        return work(Concretely<Containers::WinSpotlightSettingsContainer>(Settings::WinSpotlightSettingsContainer()));
    }
    throw Platform::ArgumentOutOfRangeException(QStringLiteral("source"));
}
} // namespace

Containers::SettingsContainerBase& ContainerOf(PictureSource source) {
    return WithSource(source, [](auto& c) -> Containers::SettingsContainerBase& { return c; });
}

std::optional<CompositeValue> CurrentImageComposite(PictureSource source) {
    return WithSource(source, [](auto& c) { return c.CurrentImageCompositeValue(); });
}

void SetCurrentImageComposite(PictureSource source, const CompositeValue& value) {
    WithSource(source, [&](auto& c) { c.SetCurrentImageCompositeValue(value); });
}

Containers::SettingsContainerBase& TasksContainer() {
    return Concretely<Containers::SettingsContainerBase>(Settings::TasksSettingsContainer());
}
Containers::SettingsContainerBase& PageStateContainer() {
    return Concretely<Containers::SettingsContainerBase>(Settings::PageStateSettingsContainer());
}
Containers::SettingsContainerBase& GeneralContainer() {
    return Concretely<Containers::SettingsContainerBase>(Settings::GeneralSettingsContainer());
}

Target ActivePart(Containers::SettingsContainerBase& container) {
    return container.IsRoamingEnabled() ? Target::Roaming : Target::Local;
}

void AddOrUpdate(CompositeValue& composite, const QString& key, const SettingsValue& value) {
    if (Containers::SettingsContainerBase::IsEmptyForWrite(value, true)) composite.remove(key);
    else composite.set(key, value);
}

std::optional<QString> SpotlightPicturePath(const QString& address) {
    static const QRegularExpression pattern(QStringLiteral("https:\\/\\/.[^\\/]*\\/(.*)\\/.*"));
    const auto match = pattern.match(address);
    if (!match.hasMatch() || match.lastCapturedIndex() != 1) return std::nullopt;
    return match.captured(1);
}

QString GetPictureIdentifier(const QUrl& address) {
    const auto path = SpotlightPicturePath(address.toString(QUrl::FullyEncoded));
    if (!path) return QStringLiteral("1");
    if (!path->contains(QLatin1Char('/'))) return *path;
    const QString full = address.path(QUrl::FullyEncoded);
    return full.mid(full.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {
QUrl AbsoluteAddress(const CompositeValue& record, const QString& key) {
    const auto value = record.value(key);
    if (!value) throw Platform::KeyNotFoundException(QStringLiteral("The record has no \"%1\".").arg(key));
    const QUrl address(value->toString(), QUrl::StrictMode);
    if (!address.isValid() || address.isRelative())
        throw Platform::FormatException(QStringLiteral("\"%1\" is no absolute address.").arg(key));
    return address;
}
} // namespace

QStringList RecordPictureIdentifiers(const CompositeValue& record) {
    return {GetPictureIdentifier(AbsoluteAddress(record, QStringLiteral("DefaultPictureUri"))),
            GetPictureIdentifier(AbsoluteAddress(record, QStringLiteral("DefaultLandscapePictureUri")))};
}

bool HasPictureIds(const CompositeValue& record) {
    const auto ids = record.value(QStringLiteral("PictureIds"));
    return ids && !ids->isNone() && !ids->displayText().trimmed().isEmpty();
}

QCoro::Task<>
WithUsedPicturesStoreAsync(std::function<QCoro::Task<>(DataContainers::WinSpotlightProviderDataContainer&)> work) {
    auto store = DataContainers::WinSpotlightProviderDataContainer::Create();
    try {
        auto running = work(*store);
        co_await running;
    } catch (...) {
        store->Dispose();
        throw;
    }
    store->Dispose();
}

QCoro::Task<Platform::Storage::StorageFolderPtr> LocalFolderAsync() {
    auto opening = Core::Helpers::StorageHelper::TryGetFolderFromPathAsync(Platform::Paths::LocalFolder());
    auto folder = co_await std::move(opening);
    co_return folder;
}

QCoro::Task<Platform::Storage::StorageFolderPtr> LocalSubfolderAsync(QString name) {
    auto localOpening = LocalFolderAsync();
    auto local = co_await std::move(localOpening);
    if (!local) co_return Platform::Storage::StorageFolderPtr();
    auto opening = Core::Helpers::StorageHelper::TryGetFolderAsync(local, name);
    auto folder = co_await std::move(opening);
    co_return folder;
}

QCoro::Task<> DeleteLocalSubfolderAsync(QString name) {
    auto opening = LocalSubfolderAsync(name);
    auto folder = co_await std::move(opening);
    if (!folder) co_return;
    auto deletion = Core::Helpers::StorageHelper::TryDeleteItemAsync(
        folder, Platform::Storage::StorageDeleteOption::PermanentDelete, true);
    co_await deletion;
}

void DeleteSettingsContainer(bool roaming, const QString& name) {
    auto& data = Platform::AppData::ApplicationData::Current();
    auto& store = roaming ? data.RoamingSettings() : data.LocalSettings();
    if (store.HasContainer(name)) store.DeleteContainer(name);
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps
