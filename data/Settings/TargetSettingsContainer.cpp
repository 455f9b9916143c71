#include "data/Settings/TargetSettingsContainer.h"

#include "core/Storage/StorageHelper.h"
#include "data/Extensions.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings/SettingsEncodings.h"
#include "data/Settings/SnapshotTexts.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Platform::CompositeValue;
using Platform::SettingsValue;
using Pictures::PictureSourceOption;
using TimingOption = Enums::SlideshowTimingOption;

namespace {
const QString SelectedOptionKey = QStringLiteral("SelectedOption");
const QString SlideshowTimingOptionKey = QStringLiteral("SlideshowTimingOption");
const QString IsRandomSlideshowKey = QStringLiteral("IsRandomSlideshow");
const QString IsRecursiveSlideshowKey = QStringLiteral("IsRecursiveSlideshow");
const QString PictureFitOptionKey = QStringLiteral("PictureFitOption");
const QString ChangeTimeSelectedOptionKey = QStringLiteral("ChangeTimeSelectedOption");
const QString CustomChangeTimeKey = QStringLiteral("CustomChangeTime");
const QString HasOverlayDescriptionKey = QStringLiteral("HasOverlayDescription");
const QString FillColorKey = QStringLiteral("FillColor");
const QString DelayUpdateExpireDateKey = QStringLiteral("DelayUpdateExpireDate");
const QString LastLocalFolderKey = QStringLiteral("LastLocalFolder");
const QString LastLocalPictureKey = QStringLiteral("LastLocalPicture");
const QString CurrentImageKey = QStringLiteral("CurrentImage");
const QString CurrentLocalImageKey = QStringLiteral("CurrentLocalImage");
const QString SlideshowDirectoriesKey = QStringLiteral("SlideshowDirectories");
const QString SlideshowTokenDirectoriesKey = QStringLiteral("SlideshowTokenDirectories");
const QString SlideshowDisabledDirectoriesKey = QStringLiteral("SlideshowDisabledDirectories");

constexpr auto DefaultChangeTime = std::chrono::hours(7);
const QColor DefaultFillColor(0, 0, 0, 255);
} // namespace

template <typename Interface>
TargetSettingsContainer<Interface>::TargetSettingsContainer(QString containerName, Enums::PersonalizationTarget target,
                                                            QString snapshotEvent)
    : SettingsContainerBase(std::move(containerName)), target_(target), snapshotEvent_(std::move(snapshotEvent)) {}

// ---- roaming-capable options

template <typename Interface>
PictureSourceOption TargetSettingsContainer<Interface>::SelectedOption() {
    return GetRoamingCapable(SelectedOptionKey, PictureSourceOption::System);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetSelectedOption(PictureSourceOption value) {
    WriteRoamingCapable(SelectedOptionKey, SettingsEncoding<PictureSourceOption>::Box(value), true);
}

template <typename Interface>
TimingOption TargetSettingsContainer<Interface>::SlideshowTimingOption() {
    return GetRoamingCapable(SlideshowTimingOptionKey, TimingOption::OneHour);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetSlideshowTimingOption(TimingOption value) {
    WriteRoamingCapable(SlideshowTimingOptionKey, SettingsEncoding<TimingOption>::Box(value), true);
}

template <typename Interface>
bool TargetSettingsContainer<Interface>::IsRandomSlideshow() {
    return GetRoamingCapable(IsRandomSlideshowKey, false);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetIsRandomSlideshow(bool value) {
    WriteRoamingCapable(IsRandomSlideshowKey, SettingsValue(value), true);
}

template <typename Interface>
bool TargetSettingsContainer<Interface>::IsRecursiveSlideshow() {
    return GetRoamingCapable(IsRecursiveSlideshowKey, false);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetIsRecursiveSlideshow(bool value) {
    WriteRoamingCapable(IsRecursiveSlideshowKey, SettingsValue(value), true);
}

template <typename Interface>
Pictures::PictureFitOption TargetSettingsContainer<Interface>::PictureFitOption() {
    return GetRoamingCapable(PictureFitOptionKey, Pictures::PictureFitOption::Fill);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetPictureFitOption(Pictures::PictureFitOption value) {
    WriteRoamingCapable(PictureFitOptionKey, SettingsEncoding<Pictures::PictureFitOption>::Box(value), true);
}

template <typename Interface>
Enums::PictureChangeTimingOption TargetSettingsContainer<Interface>::ChangeTimeSelectedOption() {
    return GetRoamingCapable(ChangeTimeSelectedOptionKey, Enums::PictureChangeTimingOption::Automatic);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetChangeTimeSelectedOption(Enums::PictureChangeTimingOption value) {
    WriteRoamingCapable(ChangeTimeSelectedOptionKey, SettingsEncoding<Enums::PictureChangeTimingOption>::Box(value),
                        true);
}

template <typename Interface>
Platform::TimeSpan TargetSettingsContainer<Interface>::CustomChangeTime() {
    return GetRoamingCapable(CustomChangeTimeKey, Platform::TimeSpan(DefaultChangeTime));
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCustomChangeTime(Platform::TimeSpan value) {
    WriteRoamingCapable(CustomChangeTimeKey, SettingsValue(value), true);
}

template <typename Interface>
bool TargetSettingsContainer<Interface>::HasOverlayDescription() {
    return GetRoamingCapable(HasOverlayDescriptionKey, false);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetHasOverlayDescription(bool value) {
    WriteRoamingCapable(HasOverlayDescriptionKey, SettingsValue(value), true);
}

template <typename Interface>
QColor TargetSettingsContainer<Interface>::FillColor() {
    return GetRoamingCapableText(
        FillColorKey, DefaultFillColor, [](const QString& t) { return Extensions::GetColorFromHexString(t, false); },
        [this](const QColor& c) { SetFillColor(c); });
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetFillColor(const QColor& value) {
    WriteRoamingCapable(FillColorKey, SettingsValue(Encodings::ColorText(value)), true);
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
    WriteLocal(CurrentImageKey, ValueOrNone(value), false);
}
template <typename Interface>
std::optional<CompositeValue> TargetSettingsContainer<Interface>::CurrentLocalImageCompositeValue() {
    return GetLocalIfType<CompositeValue>(CurrentLocalImageKey);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCurrentLocalImageCompositeValue(
    const std::optional<CompositeValue>& value) {
    WriteLocal(CurrentLocalImageKey, ValueOrNone(value), false);
}

template <typename Interface>
std::shared_ptr<Pictures::IPicture> TargetSettingsContainer<Interface>::CurrentImage() {
    auto record = CurrentImageCompositeValue();
    if (!record) return nullptr;
    return Pictures::PictureLoader::Load(record);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCurrentImage(const std::shared_ptr<Pictures::IPicture>& value) {
    WriteCurrentPicture(CurrentImageKey, target_, value);
}

template <typename Interface>
std::shared_ptr<Pictures::IPicture> TargetSettingsContainer<Interface>::CurrentLocalImage() {
    auto record = CurrentLocalImageCompositeValue();
    if (!record) return nullptr;
    return Pictures::PictureLoader::Load(record, Pictures::PictureType::Local);
}
template <typename Interface>
void TargetSettingsContainer<Interface>::SetCurrentLocalImage(const std::shared_ptr<Pictures::IPicture>& value) {
    WriteCurrentPicture(CurrentLocalImageKey, target_, value);
}

// ---- slideshow folders

template <typename Interface>
FolderMap TargetSettingsContainer<Interface>::SlideshowDirectories() {
    FolderMap map = Encodings::ReadFolderMap(GetLocalIfType<QString>(SlideshowDirectoriesKey),
                                             GetLocalIfType<QString>(SlideshowTokenDirectoriesKey));
    if (map.empty()) {
        const auto library = Core::Helpers::StorageHelper::TryGetPicturesLibrary();
        QString path = library ? library->Path() : QString();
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

template <typename Interface>
void TargetSettingsContainer<Interface>::SwitchContextualDataContainer(bool roam) {
    const std::vector<RoamingValue> values = {
        RoamingValue::Boxed(SelectedOptionKey, [this] { return SelectedOption(); }),
        RoamingValue::Boxed(SlideshowTimingOptionKey, [this] { return SlideshowTimingOption(); }),
        RoamingValue::Boxed(IsRandomSlideshowKey, [this] { return IsRandomSlideshow(); }),
        RoamingValue::Boxed(IsRecursiveSlideshowKey, [this] { return IsRecursiveSlideshow(); }),
        RoamingValue::Boxed(PictureFitOptionKey, [this] { return PictureFitOption(); }),
        RoamingValue::Boxed(HasOverlayDescriptionKey, [this] { return HasOverlayDescription(); }),
        {FillColorKey, [this] { return SettingsValue(Encodings::ColorText(FillColor())); }},
        RoamingValue::Boxed(ChangeTimeSelectedOptionKey, [this] { return ChangeTimeSelectedOption(); }),
        RoamingValue::Boxed(CustomChangeTimeKey, [this] { return CustomChangeTime(); }),
    };
    if (MoveRoamingValues(roam, values)) SendTelemetryData();
}

template <typename Interface>
void TargetSettingsContainer<Interface>::SendTelemetryData() {
    if (IsSwitching() || !HasChanged()) return;
    Core::StringProperties properties;
    properties.set(QStringLiteral("IsRoamingEnabled"), Platform::BooleanText(IsRoamingEnabled()));
    properties.set(QStringLiteral("Option"), Platform::EnumName(SelectedOption()));
    properties.set(QStringLiteral("SlideshowTimingOption"), Platform::EnumName(SlideshowTimingOption()));
    properties.set(QStringLiteral("IsRandomSlideshow"), Platform::BooleanText(IsRandomSlideshow()));
    properties.set(QStringLiteral("IsRecursiveSlideshow"), Platform::BooleanText(IsRecursiveSlideshow()));
    properties.set(QStringLiteral("PictureFitOption"), Platform::EnumName(PictureFitOption()));
    const auto pause = DelayUpdateExpireDate();
    properties.set(QStringLiteral("DelayUpdateExpireDate"),
                   pause ? SnapshotTexts::DateTimeWithOffset(*pause) : QString());
    properties.set(QStringLiteral("HasOverlayDescription"), Platform::BooleanText(HasOverlayDescription()));
    properties.set(QStringLiteral("FillColor"), Encodings::ColorText(FillColor()));
    TrackSnapshot(snapshotEvent_, properties);
}

template class TargetSettingsContainer<IBackgroundSettingsContainer>;
template class TargetSettingsContainer<ILockscreenSettingsContainer>;

} // namespace Quorvel::BrightmereApp::Data::Containers
