#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/Enums/ExceptionCode.h"
#include "data/Settings/IOnlineSourceSettingsContainer.h"
#include "data/Settings/SettingsContainerBase.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// What sets one online source's container apart from the other's.
struct OnlineSourceTraits {
    QString Word; // "Bing": "SetSettings.Bing", "SetSettings.Alert.Bing", "SetOptimalImgSize.Bing"
    Pictures::PictureType PictureType;
    QString AutoSaveFolderNameResource; // the name of the program's own auto-save folder
    Core::Enums::ExceptionCode AutoSaveFailureCode;
};

// The options both online sources share: tile, alert, auto-save and its
// folder, optimal picture size and current picture.
template <typename Interface>
class OnlineSourceSettingsContainer : public SettingsContainerBase, public Interface {
public:
    OnlineSourceSettingsContainer(QString containerName, OnlineSourceTraits traits);

    // The stored size, or the source's own default (not stored).
    QSizeF OptimalPictureSize() override;
    void SetOptimalPictureSize(const QSizeF& value) override;
    bool IsAppTileUseDailyImage() override;
    void SetIsAppTileUseDailyImage(bool value) override;
    bool IsThrowAlertWhenNewImageAvailableEnabled() override;
    void SetIsThrowAlertWhenNewImageAvailableEnabled(bool value) override;
    bool IsAutoSaveImage() override;
    void SetIsAutoSaveImage(bool value) override;
    Enums::TimeAlertOption AlertSelectedOption() override;
    void SetAlertSelectedOption(Enums::TimeAlertOption value) override;
    Platform::TimeSpan CustomTimeForAlert() override;
    void SetCustomTimeForAlert(Platform::TimeSpan value) override;
    std::shared_ptr<Pictures::IPicture> CurrentImage() override;
    void SetCurrentImage(const std::shared_ptr<Pictures::IPicture>& value) override;
    // Never stores anything; the default entry when no folder is set.
    FolderMapEntry AutoSaveImagesDirectory() override;
    // Throws ArgumentException for an entry with neither path nor token.
    void SetAutoSaveImagesDirectory(const FolderMapEntry& value) override;
    bool IsRoamingEnabled() override { return SettingsContainerBase::IsRoamingEnabled(); }
    void SwitchContextualDataContainer(bool roam) override;
    void SendTelemetryData() override;
    // The folder the setting names; the program's own folder in the Pictures
    // folder when none is set. A picked or stored folder that can no longer be
    // reached is replaced by the program's folder only when
    // `replaceUnreachable`; otherwise the answer is null and the setting stays.
    // Never fails: failures are reported and give null.
    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>>
    InitializeAutosaveDirectoryIfEmptyAsync(bool replaceUnreachable) override;
    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> GetAutosaveDirectoryForSavingAsync() override;
    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> FindAutosaveDirectoryAsync() override;

    // The stored record itself, without a picture made of it and without an announcement.
    std::optional<Platform::CompositeValue> CurrentImageCompositeValue();
    void SetCurrentImageCompositeValue(const std::optional<Platform::CompositeValue>& value);

protected:
    virtual QSizeF DefaultOptimalPictureSize() = 0;
    // The source's own lines of the settings table (after the shared ones).
    virtual std::vector<SettingRow> SourceRows() { return {}; }

private:
    std::vector<SettingRow> SourceTable();
    std::vector<SettingRow> AlertTable();
    // The program's own folder in Pictures, made when missing; stores nothing.
    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> OwnAutosaveDirectoryAsync();
    QString OwnAutosaveDirectoryName() const;
    // The folder the user chose (null when out of reach); none when the
    // setting names no folder of the user's.
    QCoro::Task<std::optional<std::shared_ptr<Platform::Storage::StorageFolder>>> ChosenAutosaveDirectoryAsync();

    OnlineSourceTraits traits_;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
