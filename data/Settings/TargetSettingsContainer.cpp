#include "data/Settings/TargetSettingsContainer.h"

#include "core/Storage/StorageHelper.h"
#include "data/Extensions.h"
#include "data/Settings/SettingsEncodings.h"
#include "data/Settings/SnapshotTexts.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Pictures::PictureSourceOption;
using Platform::CompositeValue;
using Platform::SettingsValue;
using TimingOption = Enums::SlideshowTimingOption;

namespace {
template <typename T>
using Setting = RoamingSetting<T>;

// The roaming-capable settings, each with its key, default, form and snapshot name.
const Setting<PictureSourceOption> SelectedOptionSetting{QStringLiteral("SelectedOption"), PictureSourceOption::System,
                                                         QStringLiteral("Option")};
const Setting<TimingOption> SlideshowTimingOptionSetting{QStringLiteral("SlideshowTimingOption"), TimingOption::OneHour,
                                                         QStringLiteral("SlideshowTimingOption")};
const Setting<bool> IsRandomSlideshowSetting{QStringLiteral("IsRandomSlideshow"), false,
                                             QStringLiteral("IsRandomSlideshow")};
const Setting<bool> IsRecursiveSlideshowSetting{QStringLiteral("IsRecursiveSlideshow"), false,
                                                QStringLiteral("IsRecursiveSlideshow")};
const Setting<Pictures::PictureFitOption> PictureFitOptionSetting{
    QStringLiteral("PictureFitOption"), Pictures::PictureFitOption::Fill, QStringLiteral("PictureFitOption")};
const Setting<bool> HasOverlayDescriptionSetting{QStringLiteral("HasOverlayDescription"), false,
                                                 QStringLiteral("HasOverlayDescription")};
// Read back always opaque: the stored alpha is not used for the fill.
const Setting<QColor> FillColorSetting{QStringLiteral("FillColor"), QColor(0, 0, 0, 255), QStringLiteral("FillColor"),
                                       &Encodings::ColorText,
                                       [](const QString& t) { return Extensions::GetColorFromHexString(t, false); }};
const Setting<Enums::PictureChangeTimingOption> ChangeTimeSelectedOptionSetting{
    QStringLiteral("ChangeTimeSelectedOption"), Enums::PictureChangeTimingOption::Automatic};
const Setting<Platform::TimeSpan> CustomChangeTimeSetting{QStringLiteral("CustomChangeTime"),
                                                          Platform::TimeSpan(std::chrono::hours(7))};

const QString DelayUpdateExpireDateKey = QStringLiteral("DelayUpdateExpireDate");
const QString LastLocalFolderKey = QStringLiteral("LastLocalFolder");
const QString LastLocalPictureKey = QStringLiteral("LastLocalPicture");
const QString CurrentImageKey = QStringLiteral("CurrentImage");
const QString CurrentLocalImageKey = QStringLiteral("CurrentLocalImage");
const QString SlideshowDirectoriesKey = QStringLiteral("SlideshowDirectories");
const QString SlideshowTokenDirectoriesKey = QStringLiteral("SlideshowTokenDirectories");
const QString SlideshowDisabledDirectoriesKey = QStringLiteral("SlideshowDisabledDirectories");
} // namespace

template <typename Interface>
TargetSettingsContainer<Interface>::TargetSettingsContainer(QString containerName, Enums::PersonalizationTarget target,
                                                            QString snapshotEvent)
    : SettingsContainerBase(std::move(containerName)), target_(target), snapshotEvent_(std::move(snapshotEvent)) {}

// ---- roaming-capable options

template <typename Interface>
PictureSourceOption TargetSettingsContainer<Interface>::SelectedOption() {
    return Get(SelectedOptionSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetSelectedOption(PictureSourceOption value) {
    Set(SelectedOptionSetting, value);
}

template <typename Interface>
TimingOption TargetSettingsContainer<Interface>::SlideshowTimingOption() {
    return Get(SlideshowTimingOptionSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetSlideshowTimingOption(TimingOption value) {
    Set(SlideshowTimingOptionSetting, value);
}

template <typename Interface>
bool TargetSettingsContainer<Interface>::IsRandomSlideshow() {
    return Get(IsRandomSlideshowSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetIsRandomSlideshow(bool value) {
    Set(IsRandomSlideshowSetting, value);
}

template <typename Interface>
bool TargetSettingsContainer<Interface>::IsRecursiveSlideshow() {
    return Get(IsRecursiveSlideshowSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetIsRecursiveSlideshow(bool value) {
    Set(IsRecursiveSlideshowSetting, value);
}

template <typename Interface>
Pictures::PictureFitOption TargetSettingsContainer<Interface>::PictureFitOption() {
    return Get(PictureFitOptionSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetPictureFitOption(Pictures::PictureFitOption value) {
    Set(PictureFitOptionSetting, value);
}

template <typename Interface>
Enums::PictureChangeTimingOption TargetSettingsContainer<Interface>::ChangeTimeSelectedOption() {
    return Get(ChangeTimeSelectedOptionSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetChangeTimeSelectedOption(Enums::PictureChangeTimingOption value) {
    Set(ChangeTimeSelectedOptionSetting, value);
}

template <typename Interface>
Platform::TimeSpan TargetSettingsContainer<Interface>::CustomChangeTime() {
    return Get(CustomChangeTimeSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCustomChangeTime(Platform::TimeSpan value) {
    Set(CustomChangeTimeSetting, value);
}

template <typename Interface>
bool TargetSettingsContainer<Interface>::HasOverlayDescription() {
    return Get(HasOverlayDescriptionSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetHasOverlayDescription(bool value) {
    Set(HasOverlayDescriptionSetting, value);
}

template <typename Interface>
QColor TargetSettingsContainer<Interface>::FillColor() {
    return Get(FillColorSetting);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetFillColor(const QColor& value) {
    Set(FillColorSetting, value);
}

// ---- local-only values

template <typename Interface>
std::optional<QDateTime> TargetSettingsContainer<Interface>::DelayUpdateExpireDate() {
    return GetLocalIfType<QDateTime>(DelayUpdateExpireDateKey);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetDelayUpdateExpireDate(const std::optional<QDateTime>& value) {
    WriteLocal(DelayUpdateExpireDateKey, ValueOrNone(value), true);
}

template <typename Interface>
std::optional<QString> TargetSettingsContainer<Interface>::LastLocalPicture() {
    return GetLocalIfType<QString>(LastLocalPictureKey);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetLastLocalPicture(const std::optional<QString>& value) {
    WriteLocal(LastLocalPictureKey, ValueOrNone(value), false);
}

template <typename Interface>
std::optional<QString> TargetSettingsContainer<Interface>::LastLocalFolder() {
    return GetLocalIfType<QString>(LastLocalFolderKey);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetLastLocalFolder(const std::optional<QString>& value) {
    WriteLocal(LastLocalFolderKey, ValueOrNone(value), false);
}

// ---- current pictures

template <typename Interface>
std::optional<CompositeValue> TargetSettingsContainer<Interface>::CurrentImageCompositeValue() {
    return GetLocalIfType<CompositeValue>(CurrentImageKey);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCurrentImageCompositeValue(const std::optional<CompositeValue>& value) {
    WritePictureRecord(CurrentImageKey, value);
}
template <typename Interface>
std::optional<CompositeValue> TargetSettingsContainer<Interface>::CurrentLocalImageCompositeValue() {
    return GetLocalIfType<CompositeValue>(CurrentLocalImageKey);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCurrentLocalImageCompositeValue(
    const std::optional<CompositeValue>& value) {
    WritePictureRecord(CurrentLocalImageKey, value);
}

template <typename Interface>
std::shared_ptr<Pictures::IPicture> TargetSettingsContainer<Interface>::CurrentImage() {
    return ReadCurrentPicture(CurrentImageKey);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCurrentImage(const std::shared_ptr<Pictures::IPicture>& value) {
    WriteCurrentPicture(CurrentImageKey, target_, value);
}

template <typename Interface>
std::shared_ptr<Pictures::IPicture> TargetSettingsContainer<Interface>::CurrentLocalImage() {
    return ReadCurrentPicture(CurrentLocalImageKey, Pictures::PictureType::Local);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCurrentLocalImage(const std::shared_ptr<Pictures::IPicture>& value) {
    WriteCurrentPicture(CurrentLocalImageKey, target_, value);
}

// ---- slideshow folders

template <typename Interface>
FolderMap TargetSettingsContainer<Interface>::SlideshowDirectories() {
    const auto library = Core::Helpers::StorageHelper::TryGetPicturesLibrary();
    QString path = library ? library->Path() : QString();
    FolderMap map = Encodings::ReadFolderMap(GetLocalIfType<QString>(SlideshowDirectoriesKey),
                                             GetLocalIfType<QString>(SlideshowTokenDirectoriesKey), path);
    if (map.empty()) {
        if (path.isEmpty()) path = QStringLiteral(" ");
        map.insert(Encodings::DefaultFolderKey, path);
    }
    return map;
}

template <typename Interface>
void TargetSettingsContainer<Interface>::SetSlideshowDirectories(const FolderMap& value) {
    // Both texts are made (and checked) before either is written.
    const auto texts = Encodings::WriteFolderMap(value);
    WriteLocal(SlideshowDirectoriesKey, ValueOrNone(texts.Paths), false, false);
    WriteLocal(SlideshowTokenDirectoriesKey, ValueOrNone(texts.Tokens), false, true);
}

template <typename Interface>
QStringList TargetSettingsContainer<Interface>::SlideshowDisabledDirectories() {
    return Encodings::ReadFolderIds(GetLocalIfType<QString>(SlideshowDisabledDirectoriesKey));
}

template <typename Interface>
void TargetSettingsContainer<Interface>::SetSlideshowDisabledDirectories(const std::optional<QStringList>& value) {
    WriteLocal(SlideshowDisabledDirectoriesKey, ValueOrNone(value ? Encodings::WriteFolderIds(*value) : std::nullopt),
               false, false);
}

template <typename Interface>
FolderMap TargetSettingsContainer<Interface>::SlideshowActiveDirectories() {
    const QStringList disabled = SlideshowDisabledDirectories();
    return Encodings::ActiveFolders(SlideshowDirectories(), disabled);
}

// ---- switch and snapshot

// The settings table: snapshot order; the roaming-capable lines move with the switch.
template <typename Interface>
std::vector<SettingsContainerBase::SettingRow> TargetSettingsContainer<Interface>::Table() {
    return {
        Row(SelectedOptionSetting),
        Row(SlideshowTimingOptionSetting),
        Row(IsRandomSlideshowSetting),
        Row(IsRecursiveSlideshowSetting),
        Row(PictureFitOptionSetting),
        SnapshotRow(DelayUpdateExpireDateKey,
                    [this] {
                        const auto pause = DelayUpdateExpireDate();
                        return pause ? SnapshotTexts::DateTimeWithOffset(*pause) : QString();
                    }),
        Row(HasOverlayDescriptionSetting),
        Row(FillColorSetting),
        Row(ChangeTimeSelectedOptionSetting),
        Row(CustomChangeTimeSetting),
    };
}

template <typename Interface>
void TargetSettingsContainer<Interface>::SwitchContextualDataContainer(bool roam) {
    if (SwitchRoaming(roam, Table())) SendTelemetryData();
}

template <typename Interface>
void TargetSettingsContainer<Interface>::SendTelemetryData() {
    if (IsSwitching() || !HasChanged()) return;
    TrackSnapshot(snapshotEvent_, SnapshotProperties(Table()));
}

template class TargetSettingsContainer<IBackgroundSettingsContainer>;
template class TargetSettingsContainer<ILockscreenSettingsContainer>;

} // namespace Quorvel::BrightmereApp::Data::Containers
