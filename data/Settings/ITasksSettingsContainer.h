/*
 * Declares read and write access to the stored records of six background tasks, one pair of calls
 * per task. Reader and writer share one optional type, so whatever a read returned, none included,
 * can be handed straight back to the matching write.
 */
#pragma once
#include <optional>

#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// One stored record per background-task class; none when the task never ran.
class ITasksSettingsContainer {
public:
    using Record = std::optional<Platform::CompositeValue>;
    // Virtual, so that destroying an implementation through a pointer to this interface also runs
    // the destructor of the implementing class.
    virtual ~ITasksSettingsContainer() = default;

    virtual Record BackgroundTaskPreInstalled() = 0;
    virtual void SetBackgroundTaskPreInstalled(const Record& value) = 0;
    virtual Record BackgroundTaskUpdated() = 0;
    virtual void SetBackgroundTaskUpdated(const Record& value) = 0;
    virtual Record BackgroundTaskSyncDailyPictures() = 0;
    virtual void SetBackgroundTaskSyncDailyPictures(const Record& value) = 0;
    virtual Record BackgroundTaskSlideshow() = 0;
    virtual void SetBackgroundTaskSlideshow(const Record& value) = 0;
    virtual Record BackgroundTaskToastActivation() = 0;
    virtual void SetBackgroundTaskToastActivation(const Record& value) = 0;
    virtual Record BackgroundTaskCheckUpdates() = 0;
    virtual void SetBackgroundTaskCheckUpdates(const Record& value) = 0;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
