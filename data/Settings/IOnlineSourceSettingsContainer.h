#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <memory>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/ForwardTypes.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Settings/FolderMap.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// The members the two online sources share.
class IOnlineSourceSettingsContainer {
public:
    virtual ~IOnlineSourceSettingsContainer() = default;

    virtual QSizeF OptimalPictureSize() = 0;
    virtual void SetOptimalPictureSize(const QSizeF& value) = 0;
    virtual bool IsAppTileUseDailyImage() = 0;
    virtual void SetIsAppTileUseDailyImage(bool value) = 0;
    virtual bool IsThrowAlertWhenNewImageAvailableEnabled() = 0;
    virtual void SetIsThrowAlertWhenNewImageAvailableEnabled(bool value) = 0;
    virtual bool IsAutoSaveImage() = 0;
    virtual void SetIsAutoSaveImage(bool value) = 0;
    virtual Enums::TimeAlertOption AlertSelectedOption() = 0;
    virtual void SetAlertSelectedOption(Enums::TimeAlertOption value) = 0;
    virtual Platform::TimeSpan CustomTimeForAlert() = 0;
    virtual void SetCustomTimeForAlert(Platform::TimeSpan value) = 0;
    virtual std::shared_ptr<Pictures::IPicture> CurrentImage() = 0;
    virtual void SetCurrentImage(const std::shared_ptr<Pictures::IPicture>& value) = 0;
    virtual FolderMapEntry AutoSaveImagesDirectory() = 0;
    virtual void SetAutoSaveImagesDirectory(const FolderMapEntry& value) = 0;
    virtual bool IsRoamingEnabled() = 0;
    virtual void SwitchContextualDataContainer(bool roam) = 0;
    virtual void SendTelemetryData() = 0;
    // The usable auto-save folder, or null.
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>>
    InitializeAutosaveDirectoryIfEmptyAsync(bool replaceUnreachable) = 0;
    // The folder a picture is saved into now: the usable auto-save folder, or,
    // while the user's chosen folder cannot be reached, the program's own
    // folder in Pictures (the choice stays stored, and the stand-in is
    // reported). Null when neither can be had.
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> GetAutosaveDirectoryForSavingAsync() = 0;
    // The auto-save folder as it is, for looking into: the folder the setting
    // names, or the program's own folder in Pictures when one is there. Makes
    // and stores nothing; null when there is no such folder.
    virtual QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> FindAutosaveDirectoryAsync() = 0;
};

class IBingSettingsContainer : public IOnlineSourceSettingsContainer {
public:
    virtual Pictures::BingRegionalSource RegionalDailyImagesSource() = 0;
    virtual void SetRegionalDailyImagesSource(Pictures::BingRegionalSource value) = 0;
    virtual QString PictureQualityLevelKey() = 0;
    virtual void SetPictureQualityLevelKey(const QString& value) = 0;
};

class IWinSpotlightSettingsContainer : public IOnlineSourceSettingsContainer {};

} // namespace Quorvel::BrightmereApp::Data::Containers
