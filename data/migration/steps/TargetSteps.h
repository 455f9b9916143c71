#pragma once
#include <QLocale>
#include <QSizeF>
#include <QStringList>

#include "core/Storage/StorageHelper.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings.h"
#include "data/migration/AppDataMigrationStepBase.h"
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/StepSettings.h"
#include "platform/Clock.h"

// Work that a step does alike on several containers: each step class names
// its container (a function of StepSettings.h) and keeps its own identity.
namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {

// The size a Windows Spotlight record is given when it has none: landscape
// for a wider reference, portrait for a taller or square one.
inline QSizeF SpotlightSizeFor(const QSizeF& reference) {
    return reference.width() > reference.height() ? QSizeF(1920, 1080) : QSizeF(1080, 1920);
}

// Gives a record without them its native and download sizes; true when the
// record changed.
inline bool GiveSpotlightSizes(CompositeValue& record, const QSizeF& reference) {
    bool changed = false;
    for (const QString& key : {QStringLiteral("NativePictureSize"), QStringLiteral("PictureSize")}) {
        auto it = record.find(key);
        if (it != record.end() && !it->second.isNone()) continue;
        AddOrUpdate(record, key, SettingsValue(SpotlightSizeFor(reference)));
        changed = true;
    }
    return changed;
}

// Removes copies of the keys from the variant of the container not in use.
template <auto Container>
class StaleCopiesStep : public AppDataMigrationStepBase {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& container = Container();
        const SettingsContainer unused = container.GetApplicationDataContainer(InactivePart(container));
        for (const QString& key : keys_)
            if (unused.ContainsKey(key)) unused.Remove(key);
        co_return;
    }

protected:
    StaleCopiesStep(const QString& className, QStringList keys)
        : AppDataMigrationStepBase(className), keys_(std::move(keys)) {}

private:
    QStringList keys_;
};

// The four keys of a target that exist in one variant only.
inline QStringList TargetRoamingKeys() {
    return {"SelectedOption", "PictureFitOption", "SlideshowTimingOption", "IsRandomSlideshow"};
}

// The keys of a daily source that exist in one variant only; Windows
// Spotlight has the first five.
inline QStringList DailySourceRoamingKeys() {
    return {"IsAppTileUseDailyImage", "IsThrowAlertWhenNewImageAvailableEnabled",
            "IsAutosaveImage",        "AlertSelectedOption",
            "CustomTimeForAlert",     "RegionalDailyImagesSource"};
}

// "SlideshowLastPicture" is now "LastLocalPicture".
template <auto Container>
class SlideshowLastPictureStep : public AppDataMigrationStepBase {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& container = Container();
        const SettingsContainer local = container.GetApplicationDataContainer(Target::Local);
        const auto old = PresentValue(local, OldKey());
        if (!old) co_return;
        container.SetValue(Target::Local, QStringLiteral("LastLocalPicture"), *old, true);
        local.Remove(OldKey());
    }
    LoggingData GetLoggingData() override {
        return {{OldKey(), LoggedText(Container().GetValue(Target::Local, OldKey()))}};
    }

protected:
    using AppDataMigrationStepBase::AppDataMigrationStepBase;

private:
    static QString OldKey() { return QStringLiteral("SlideshowLastPicture"); }
};

// Tile and Span are no longer offered: they become Fill.
template <auto Container>
class RetiredFitStep : public AppDataMigrationStepBase {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& container = Container();
        const auto fit = container.PictureFitOption();
        if (fit != Pictures::PictureFitOption::Tile && fit != Pictures::PictureFitOption::Span) co_return;
        container.SetValue(ActivePart(container), QStringLiteral("PictureFitOption"),
                           SettingsValue(std::int32_t(Pictures::PictureFitOption::Fill)), true);
        container.SetHasChanged(true);
    }

protected:
    using AppDataMigrationStepBase::AppDataMigrationStepBase;
};

// A current local picture is prepared for the display size.
template <auto Container>
class LocalPictureSizeStep : public AppDataMigrationStepBase {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& container = Container();
        auto record = container.CurrentLocalImageCompositeValue();
        if (!record || StoredPictureType(*record) != std::int32_t(Pictures::PictureType::Local)) co_return;
        AddOrUpdate(*record, QStringLiteral("OptimalPictureSize"),
                    SettingsValue(Settings::GeneralSettingsContainer()->DisplaySize()));
        container.SetCurrentLocalImageCompositeValue(record);
    }
    LoggingData GetLoggingData() override {
        return FlattenCompositeValue(Container().CurrentLocalImageCompositeValue(),
                                     QStringLiteral("CurrentLocalImage"));
    }

protected:
    using AppDataMigrationStepBase::AppDataMigrationStepBase;
};

// The retired one-picture sources become the daily source of the current
// picture's kind, unless that picture expired more than two days ago.
template <auto Container>
class RetiredSingleSourceStep : public AppDataMigrationStepBase {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        using Pictures::PictureSourceOption;
        auto& container = Container();
        const auto record = container.CurrentImageCompositeValue();
        if (!record) co_return;
        const auto picture = Pictures::PictureLoader::Load(record);
        if (!picture) co_return;
        const auto option = container.SelectedOption();
        if (option != PictureSourceOption::OneBing && option != PictureSourceOption::OneWindowsSpotlight) co_return;
        if (picture->IsExpired()) {
            const double days = Platform::Clock::Now().msecsTo(picture->ExpireDate()) / 86'400'000.0;
            if (days < -2.0) co_return;
        }
        switch (picture->PictureType()) {
        case Pictures::PictureType::Bing: container.SetSelectedOption(PictureSourceOption::Bing); break;
        case Pictures::PictureType::WindowsSpotlight:
            container.SetSelectedOption(PictureSourceOption::WindowsSpotlight);
            break;
        case Pictures::PictureType::Local: break;
        }
    }
    LoggingData GetLoggingData() override {
        LoggingData data =
            FlattenCompositeValue(Container().CurrentImageCompositeValue(), QStringLiteral("CurrentImage"));
        data.set(QStringLiteral("NowDate"), QLocale::c().toString(Platform::Clock::Now(), "MM/dd/yyyy HH:mm:ss"));
        return data;
    }

protected:
    using AppDataMigrationStepBase::AppDataMigrationStepBase;
};

// A target's Windows Spotlight picture gets its native and download sizes.
class TargetSpotlightSizesStep : public CurrentPictureStep {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        RewriteCurrentImage([](CompositeValue& record) {
            if (StoredPictureType(record) != std::int32_t(Pictures::PictureType::WindowsSpotlight)) return false;
            return GiveSpotlightSizes(record, WinSpotlightContainer().OptimalPictureSize());
        });
        co_return;
    }

protected:
    using CurrentPictureStep::CurrentPictureStep;
};

// An auto-save folder that can no longer be reached gives way to the
// Pictures library.
template <auto Container>
class UnreachableAutoSaveStep : public AppDataMigrationStepBase {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& container = Container();
        const auto entry = container.AutoSaveImagesDirectory();
        if (!entry.second || entry.second->isEmpty()) co_return;
        const QString path = *entry.second;
        auto check = Core::Helpers::StorageHelper::CheckingUserRightsAsync(path);
        const bool reachable = co_await std::move(check);
        if (reachable) co_return;
        container.SetAutoSaveImagesDirectory({Containers::Encodings::DefaultFolderKey, std::nullopt});
    }
    LoggingData GetLoggingData() override {
        const auto entry = Container().AutoSaveImagesDirectory();
        return {{QStringLiteral("AutoSaveImagesDirectory.Key"), entry.first},
                {QStringLiteral("AutoSaveImagesDirectory.Value"), entry.second.value_or(QString())}};
    }

protected:
    using AppDataMigrationStepBase::AppDataMigrationStepBase;
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps
