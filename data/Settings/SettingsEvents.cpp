#include "data/Settings/SettingsEvents.h"

namespace Quorvel::BrightmereApp::Data {

SettingsEvent<const Pictures::PictureChangingEventArgs&>& SettingsEvents::PictureChanging() {
    static SettingsEvent<const Pictures::PictureChangingEventArgs&> event;
    return event;
}

SettingsEvent<const Pictures::PicturePreviewChangingEventArgs&>& SettingsEvents::PicturePreviewChanging() {
    static SettingsEvent<const Pictures::PicturePreviewChangingEventArgs&> event;
    return event;
}

SettingsEvent<const DisplaySizeChangedEventArgs&>& SettingsEvents::DisplaySizeChanged() {
    static SettingsEvent<const DisplaySizeChangedEventArgs&> event;
    return event;
}

SettingsEvent<>& SettingsEvents::AppTilesNeedToBeUpdated() {
    static SettingsEvent<> event;
    return event;
}

void SettingsEvents::ThrowPictureChangedEvent(Enums::PersonalizationTarget target,
                                              std::shared_ptr<Pictures::IPicture> picture) {
    auto& event = PictureChanging();
    if (!event.HasSubscribers()) return;
    event.Raise(Pictures::PictureChangingEventArgs{target, std::move(picture)});
}

void SettingsEvents::ThrowPicturePreviewChangedEvent(bool forceRefresh) {
    auto& event = PicturePreviewChanging();
    if (!event.HasSubscribers()) return;
    event.Raise(Pictures::PicturePreviewChangingEventArgs{forceRefresh});
}

void SettingsEvents::ThrowDisplaySizeChangedEvent(const QSizeF& size) {
    auto& event = DisplaySizeChanged();
    if (!event.HasSubscribers()) return;
    event.Raise(DisplaySizeChangedEventArgs{size});
}

void SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent() {
    auto& event = AppTilesNeedToBeUpdated();
    if (!event.HasSubscribers()) return;
    event.Raise();
}

} // namespace Quorvel::BrightmereApp::Data
