#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "data/Settings/ITargetSettingsContainer.h"
#include "data/Settings/SettingsContainerBase.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// What the desktop-background and the lock-screen containers share: the same
// keys, encodings and defaults; they differ only in their container name, the
// target their current pictures are announced for and their snapshot event.
template <typename Interface>
class TargetSettingsContainer : public SettingsContainerBase, public Interface {
public:
    TargetSettingsContainer(QString containerName, Enums::PersonalizationTarget target, QString snapshotEvent);

    Pictures::PictureSourceOption SelectedOption() override;
    void SetSelectedOption(Pictures::PictureSourceOption value) override;
    std::shared_ptr<Pictures::IPicture> CurrentLocalImage() override;
    void SetCurrentLocalImage(const std::shared_ptr<Pictures::IPicture>& value) override;
    std::shared_ptr<Pictures::IPicture> CurrentImage() override;
    void SetCurrentImage(const std::shared_ptr<Pictures::IPicture>& value) override;
    Enums::SlideshowTimingOption SlideshowTimingOption() override;
    void SetSlideshowTimingOption(Enums::SlideshowTimingOption value) override;
    // With no folder stored, the Pictures library stands in ("$v1-default").
    FolderMap SlideshowDirectories() override;
    // Throws ArgumentException, storing nothing, for a path or a token that
    // holds ";" (the separator of the stored lists).
    void SetSlideshowDirectories(const FolderMap& value) override;
    FolderMap SlideshowActiveDirectories() override;
    QStringList SlideshowDisabledDirectories() override;
    void SetSlideshowDisabledDirectories(const std::optional<QStringList>& value) override;
    bool IsRandomSlideshow() override;
    void SetIsRandomSlideshow(bool value) override;
    bool IsRecursiveSlideshow() override;
    void SetIsRecursiveSlideshow(bool value) override;
    std::optional<QString> LastLocalPicture() override;
    void SetLastLocalPicture(const std::optional<QString>& value) override;
    std::optional<QString> LastLocalFolder() override;
    void SetLastLocalFolder(const std::optional<QString>& value) override;
    Pictures::PictureFitOption PictureFitOption() override;
    void SetPictureFitOption(Pictures::PictureFitOption value) override;
    Enums::PictureChangeTimingOption ChangeTimeSelectedOption() override;
    void SetChangeTimeSelectedOption(Enums::PictureChangeTimingOption value) override;
    Platform::TimeSpan CustomChangeTime() override;
    void SetCustomChangeTime(Platform::TimeSpan value) override;
    std::optional<QDateTime> DelayUpdateExpireDate() override;
    void SetDelayUpdateExpireDate(const std::optional<QDateTime>& value) override;
    bool HasOverlayDescription() override;
    void SetHasOverlayDescription(bool value) override;
    // Read back always opaque: the stored alpha is not used for the fill.
    QColor FillColor() override;
    void SetFillColor(const QColor& value) override;
    bool IsRoamingEnabled() override { return SettingsContainerBase::IsRoamingEnabled(); }
    void SwitchContextualDataContainer(bool roam) override;
    void SendTelemetryData() override;

    // The stored records themselves, without a picture made of them and
    // without an announcement.
    std::optional<Platform::CompositeValue> CurrentImageCompositeValue();
    void SetCurrentImageCompositeValue(const std::optional<Platform::CompositeValue>& value);
    std::optional<Platform::CompositeValue> CurrentLocalImageCompositeValue();
    void SetCurrentLocalImageCompositeValue(const std::optional<Platform::CompositeValue>& value);

private:
    std::vector<SettingRow> Table();

    Enums::PersonalizationTarget target_;
    QString snapshotEvent_;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
