/*
 * Stores one optional composite per background task, each under a key spelled like its property.
 * The getters go through Get and the setters through Set, so a pair works together only through
 * its shared key text and the local part of the settings. The container keeps no copy in a member
 * of its own.
 */
#pragma once
#include "data/Settings/ITasksSettingsContainer.h"
#include "data/Settings/SettingsContainerBase.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// "TasksSettings": one record per background-task class, kept whole in the
// local part. The background-task layer builds and reads the records.
class TasksSettingsContainer : public SettingsContainerBase, public ITasksSettingsContainer {
public:
    explicit TasksSettingsContainer(QString containerName = QStringLiteral("TasksSettings"))
        : SettingsContainerBase(std::move(containerName)) {}

    // The key text appears once in the getter and once in the setter, and nothing ties the two
    // together: change one alone and the code still compiles, but the getter no longer looks where
    // the setter wrote.
    Record BackgroundTaskPreInstalled() override { return Get(QStringLiteral("BackgroundTaskPreInstalled")); }
    void SetBackgroundTaskPreInstalled(const Record& v) override {
        Set(QStringLiteral("BackgroundTaskPreInstalled"), v);
    }
    Record BackgroundTaskUpdated() override { return Get(QStringLiteral("BackgroundTaskUpdated")); }
    void SetBackgroundTaskUpdated(const Record& v) override { Set(QStringLiteral("BackgroundTaskUpdated"), v); }
    Record BackgroundTaskSyncDailyPictures() override { return Get(QStringLiteral("BackgroundTaskSyncDailyPictures")); }
    void SetBackgroundTaskSyncDailyPictures(const Record& v) override {
        Set(QStringLiteral("BackgroundTaskSyncDailyPictures"), v);
    }
    Record BackgroundTaskSlideshow() override { return Get(QStringLiteral("BackgroundTaskSlideshow")); }
    void SetBackgroundTaskSlideshow(const Record& v) override { Set(QStringLiteral("BackgroundTaskSlideshow"), v); }
    Record BackgroundTaskToastActivation() override { return Get(QStringLiteral("BackgroundTaskToastActivation")); }
    void SetBackgroundTaskToastActivation(const Record& v) override {
        Set(QStringLiteral("BackgroundTaskToastActivation"), v);
    }
    Record BackgroundTaskCheckUpdates() override { return Get(QStringLiteral("BackgroundTaskCheckUpdates")); }
    void SetBackgroundTaskCheckUpdates(const Record& v) override {
        Set(QStringLiteral("BackgroundTaskCheckUpdates"), v);
    }

private:
    // None when missing; a stored value that is not a composite fails with InvalidCastException.
    Record Get(const QString& key) const {
        // A missing entry is an ordinary answer here and ends the read, so the conversion to a
        // composite is tried only on a value that is present.
        auto v = ReadPresent(Target::Local, key);
        if (!v) return std::nullopt;
        return v->toComposite();
    }
    // A missing record is not skipped: it still goes to WriteLocal, by way of ValueOrNone.
    void Set(const QString& key, const Record& value) { WriteLocal(key, ValueOrNone(value), false); }
};

} // namespace Quorvel::BrightmereApp::Data::Containers
