#pragma once
#include <QSizeF>
#include <memory>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEventArgs.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Data {

struct DisplaySizeChangedEventArgs {
    QSizeF Size;
};

// An event of the settings hub: the platform's event, whose dropped
// subscription waits for a call of its handler still running elsewhere.
template <typename... Args>
using SettingsEvent = Platform::Event<Args...>;

// The process-wide hub through which the layers tell each other that
// something shown or prepared from the settings must be redone. The events
// do not cross processes.
class SettingsEvents {
public:
    static SettingsEvent<const Pictures::PictureChangingEventArgs&>& PictureChanging();
    static SettingsEvent<const Pictures::PicturePreviewChangingEventArgs&>& PicturePreviewChanging();
    static SettingsEvent<const DisplaySizeChangedEventArgs&>& DisplaySizeChanged();
    static SettingsEvent<>& AppTilesNeedToBeUpdated();

    // Each does nothing without subscribers; otherwise it builds the argument
    // and calls every handler.
    static void ThrowPictureChangedEvent(Enums::PersonalizationTarget target,
                                         std::shared_ptr<Pictures::IPicture> picture);
    static void ThrowPicturePreviewChangedEvent(bool forceRefresh);
    static void ThrowDisplaySizeChangedEvent(const QSizeF& size);
    static void ThrowAppTilesNeedToBeUpdatedEvent();
};

} // namespace Quorvel::BrightmereApp::Data
