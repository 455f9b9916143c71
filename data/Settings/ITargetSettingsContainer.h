/*
 * Describes the settings of one personalization target: where its picture comes from, how a
 * slideshow runs, how the picture is fitted and when it changes. The same members serve both
 * targets, and the two empty interfaces at the end keep them apart as types. Pictures are passed
 * as shared pointers, and several values that may be absent as optionals.
 */
#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Settings/FolderMap.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// The members the desktop-background and the lock-screen containers share;
// each is handed out through its own interface below.
class ITargetSettingsContainer {
public:
    virtual ~ITargetSettingsContainer() = default;

    virtual Pictures::PictureSourceOption SelectedOption() = 0;
    virtual void SetSelectedOption(Pictures::PictureSourceOption value) = 0;
    virtual std::shared_ptr<Pictures::IPicture> CurrentLocalImage() = 0;
    virtual void SetCurrentLocalImage(const std::shared_ptr<Pictures::IPicture>& value) = 0;
    virtual std::shared_ptr<Pictures::IPicture> CurrentImage() = 0;
    virtual void SetCurrentImage(const std::shared_ptr<Pictures::IPicture>& value) = 0;
    virtual Enums::SlideshowTimingOption SlideshowTimingOption() = 0;
    virtual void SetSlideshowTimingOption(Enums::SlideshowTimingOption value) = 0;
    virtual FolderMap SlideshowDirectories() = 0;
    virtual void SetSlideshowDirectories(const FolderMap& value) = 0;
    // Can only be read here, unlike the full set of directories and the disabled list, which have
    // setters of their own.
    virtual FolderMap SlideshowActiveDirectories() = 0;
    virtual QStringList SlideshowDisabledDirectories() = 0;
    // Takes an empty optional although the getter returns a plain list, so a reader cannot tell a
    // missing list from an empty one.
    virtual void SetSlideshowDisabledDirectories(const std::optional<QStringList>& value) = 0;
    virtual bool IsRandomSlideshow() = 0;
    virtual void SetIsRandomSlideshow(bool value) = 0;
    virtual bool IsRecursiveSlideshow() = 0;
    virtual void SetIsRecursiveSlideshow(bool value) = 0;
    virtual std::optional<QString> LastLocalPicture() = 0;
    virtual void SetLastLocalPicture(const std::optional<QString>& value) = 0;
    virtual std::optional<QString> LastLocalFolder() = 0;
    virtual void SetLastLocalFolder(const std::optional<QString>& value) = 0;
    virtual Pictures::PictureFitOption PictureFitOption() = 0;
    virtual void SetPictureFitOption(Pictures::PictureFitOption value) = 0;
    virtual Enums::PictureChangeTimingOption ChangeTimeSelectedOption() = 0;
    virtual void SetChangeTimeSelectedOption(Enums::PictureChangeTimingOption value) = 0;
    virtual Platform::TimeSpan CustomChangeTime() = 0;
    virtual void SetCustomChangeTime(Platform::TimeSpan value) = 0;
    // The optional separates having no expiry date from having one, so test it before using the
    // date.
    virtual std::optional<QDateTime> DelayUpdateExpireDate() = 0;
    virtual void SetDelayUpdateExpireDate(const std::optional<QDateTime>& value) = 0;
    virtual bool HasOverlayDescription() = 0;
    virtual void SetHasOverlayDescription(bool value) = 0;
    virtual QColor FillColor() = 0;
    virtual void SetFillColor(const QColor& value) = 0;
    virtual bool IsRoamingEnabled() = 0;
    virtual void SwitchContextualDataContainer(bool roam) = 0;
    virtual void SendTelemetryData() = 0;
};

// Adds no members; it is a type of its own so that a function asking for the background settings
// cannot be handed the lock-screen ones, since neither interface converts to the other.
class IBackgroundSettingsContainer : public ITargetSettingsContainer {};

// A member that both targets need belongs in the shared base; one declared here would reach only
// the lock screen.
class ILockscreenSettingsContainer : public ITargetSettingsContainer {};

} // namespace Quorvel::BrightmereApp::Data::Containers
