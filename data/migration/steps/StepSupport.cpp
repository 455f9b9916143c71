#include "data/migration/steps/StepSupport.h"

#include "data/Settings.h"
#include "data/Settings/BackgroundSettingsContainer.h"
#include "data/Settings/BingSettingsContainer.h"
#include "data/Settings/LockscreenSettingsContainer.h"
#include "data/Settings/WinSpotlightSettingsContainer.h"
#include "platform/Exception.h"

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

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps
