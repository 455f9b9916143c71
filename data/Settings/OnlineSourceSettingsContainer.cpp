#include "data/Settings/OnlineSourceSettingsContainer.h"

#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings/SettingsEncodings.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"
#include "platform/Storage/StorageErrors.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Core::Helpers::StorageHelper;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::Storage::StorageFolder;

namespace {
const QString OptimalPictureSizeKey = QStringLiteral("OptimalPictureSize");
const QString IsAppTileUseDailyImageKey = QStringLiteral("IsAppTileUseDailyImage");
const QString IsThrowAlertKey = QStringLiteral("IsThrowAlertWhenNewImageAvailableEnabled");
const QString IsAutoSaveImageKey = QStringLiteral("IsAutosaveImage");
const QString AlertSelectedOptionKey = QStringLiteral("AlertSelectedOption");
const QString CustomTimeForAlertKey = QStringLiteral("CustomTimeForAlert");
const QString CurrentImageKey = QStringLiteral("CurrentImage");
const QString AutoSaveDirectoryKey = QStringLiteral("AutosaveImagesDirectory");

constexpr auto DefaultAlertTime = std::chrono::hours(7);
} // namespace

template <typename Interface>
OnlineSourceSettingsContainer<Interface>::OnlineSourceSettingsContainer(QString containerName,
                                                                        OnlineSourceTraits traits)
    : SettingsContainerBase(std::move(containerName)), traits_(std::move(traits)) {}

template <typename Interface>
QSizeF OnlineSourceSettingsContainer<Interface>::OptimalPictureSize() {
    if (auto stored = GetLocalIfType<QSizeF>(OptimalPictureSizeKey)) return *stored;
    return DefaultOptimalPictureSize();
}

template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetOptimalPictureSize(const QSizeF& value) {
    WriteLocal(OptimalPictureSizeKey, SettingsValue(value), false);
    const QSizeF stored = OptimalPictureSize();
    Core::Metrics metrics;
    metrics.set(QStringLiteral("Width"), stored.width());
    metrics.set(QStringLiteral("Height"), stored.height());
    const QString name = QStringLiteral("SetOptimalImgSize.") + traits_.Word;
    Core::Telemetry::TrackEvent(name, nullptr, &metrics);
    SnapshotSent().Raise(name, Core::StringProperties{}, metrics);
}

template <typename Interface>
bool OnlineSourceSettingsContainer<Interface>::IsAppTileUseDailyImage() {
    return GetRoamingCapable(IsAppTileUseDailyImageKey, false);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetIsAppTileUseDailyImage(bool value) {
    WriteRoamingCapable(IsAppTileUseDailyImageKey, SettingsValue(value), true);
}

template <typename Interface>
bool OnlineSourceSettingsContainer<Interface>::IsThrowAlertWhenNewImageAvailableEnabled() {
    return GetRoamingCapable(IsThrowAlertKey, false);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetIsThrowAlertWhenNewImageAvailableEnabled(bool value) {
    WriteRoamingCapable(IsThrowAlertKey, SettingsValue(value), true);
}

template <typename Interface>
bool OnlineSourceSettingsContainer<Interface>::IsAutoSaveImage() {
    return GetRoamingCapable(IsAutoSaveImageKey, false);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetIsAutoSaveImage(bool value) {
    WriteRoamingCapable(IsAutoSaveImageKey, SettingsValue(value), true);
}

template <typename Interface>
Enums::TimeAlertOption OnlineSourceSettingsContainer<Interface>::AlertSelectedOption() {
    return GetRoamingCapable(AlertSelectedOptionKey, Enums::TimeAlertOption::Automatic);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetAlertSelectedOption(Enums::TimeAlertOption value) {
    WriteRoamingCapable(AlertSelectedOptionKey, SettingsEncoding<Enums::TimeAlertOption>::Box(value), true);
}

template <typename Interface>
Platform::TimeSpan OnlineSourceSettingsContainer<Interface>::CustomTimeForAlert() {
    return GetRoamingCapable(CustomTimeForAlertKey, Platform::TimeSpan(DefaultAlertTime));
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetCustomTimeForAlert(Platform::TimeSpan value) {
    WriteRoamingCapable(CustomTimeForAlertKey, SettingsValue(value), true);
}

template <typename Interface>
std::optional<CompositeValue> OnlineSourceSettingsContainer<Interface>::CurrentImageCompositeValue() {
    return GetLocalIfType<CompositeValue>(CurrentImageKey);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetCurrentImageCompositeValue(const std::optional<CompositeValue>& value) {
    WriteLocal(CurrentImageKey, ValueOrNone(value), false);
}

template <typename Interface>
std::shared_ptr<Pictures::IPicture> OnlineSourceSettingsContainer<Interface>::CurrentImage() {
    auto record = CurrentImageCompositeValue();
    if (!record) return nullptr;
    return Pictures::PictureLoader::Load(record, traits_.PictureType);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetCurrentImage(const std::shared_ptr<Pictures::IPicture>& value) {
    WriteCurrentPicture(CurrentImageKey, Enums::PersonalizationTarget::None, value);
}

template <typename Interface>
FolderMapEntry OnlineSourceSettingsContainer<Interface>::AutoSaveImagesDirectory() {
    return Encodings::ReadAutoSaveFolder(GetLocalIfType<QString>(AutoSaveDirectoryKey));
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetAutoSaveImagesDirectory(const FolderMapEntry& value) {
    const auto text = Encodings::WriteAutoSaveFolder(value);
    WriteLocal(AutoSaveDirectoryKey, ValueOrNone(text), false);
}

template <typename Interface>
QCoro::Task<std::shared_ptr<StorageFolder>>
OnlineSourceSettingsContainer<Interface>::InitializeAutosaveDirectoryIfEmptyAsync(bool replaceUnreachable) {
    // Arguments of the awaited calls are named values, never temporaries: GCC
    // 12 destroys a temporary passed to a coroutine in a co_await twice.
    try {
        const auto text = Encodings::NormalizedAutoSaveText(GetLocalIfType<QString>(AutoSaveDirectoryKey));
        if (text && text->startsWith(Encodings::TokenTextPrefix)) {
            const QString token = text->mid(Encodings::TokenTextPrefix.size());
            auto item = co_await StorageHelper::GetItemFromFutureAccessListAsync(token);
            if (auto folder = std::dynamic_pointer_cast<StorageFolder>(item)) co_return folder;
            if (!replaceUnreachable) co_return std::shared_ptr<StorageFolder>();
        } else if (text && !text->trimmed().isEmpty()) {
            const QString path = *text;
            auto folder = co_await StorageHelper::TryGetFolderFromPathAsync(path);
            if (folder) co_return folder;
            // A folder of the user's that is gone (perhaps a drive not plugged
            // in) is not replaced unless asked.
            if (!replaceUnreachable) co_return std::shared_ptr<StorageFolder>();
        }

        const QString name = Core::Resources::LocalizedStrings::Get(traits_.AutoSaveFolderNameResource);
        auto library = StorageHelper::TryGetPicturesLibrary();
        if (!library)
            throw Platform::Storage::DirectoryNotFoundException(QStringLiteral("The Pictures folder cannot be reached."));
        auto folder = co_await StorageHelper::TryCreateFolderAsync(library, name,
                                                                   Platform::Storage::CreationCollisionOption::OpenIfExists);
        if (!folder) co_return std::shared_ptr<StorageFolder>();
        const QString token = StorageHelper::AddToFutureAccessList(folder);
        if (token.isEmpty())
            throw Platform::InvalidOperationException(
                QStringLiteral("The auto-save folder \"%1\" got no access token.").arg(folder->Path()));
        SetAutoSaveImagesDirectory({token, std::nullopt});
        co_return folder;
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), traits_.AutoSaveFailureCode);
    }
    co_return std::shared_ptr<StorageFolder>();
}

template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SwitchContextualDataContainer(bool roam) {
    std::vector<RoamingValue> values = {
        RoamingValue::Boxed(IsAppTileUseDailyImageKey, [this] { return IsAppTileUseDailyImage(); }),
        RoamingValue::Boxed(IsThrowAlertKey, [this] { return IsThrowAlertWhenNewImageAvailableEnabled(); }),
        RoamingValue::Boxed(IsAutoSaveImageKey, [this] { return IsAutoSaveImage(); }),
        RoamingValue::Boxed(AlertSelectedOptionKey, [this] { return AlertSelectedOption(); }),
        RoamingValue::Boxed(CustomTimeForAlertKey, [this] { return CustomTimeForAlert(); }),
    };
    AddSourceRoamingValues(values);
    if (MoveRoamingValues(roam, values)) SendTelemetryData();
}

template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SendTelemetryData() {
    if (IsSwitching() || !HasChanged()) return;
    Core::StringProperties source;
    source.set(QStringLiteral("IsRoamingEnabled"), Platform::BooleanText(IsRoamingEnabled()));
    source.set(IsAppTileUseDailyImageKey, Platform::BooleanText(IsAppTileUseDailyImage()));
    source.set(IsAutoSaveImageKey, Platform::BooleanText(IsAutoSaveImage()));
    AddSourceProperties(source);
    TrackSnapshot(QStringLiteral("SetSettings.") + traits_.Word, source);

    Core::StringProperties alert;
    alert.set(IsThrowAlertKey, Platform::BooleanText(IsThrowAlertWhenNewImageAvailableEnabled()));
    alert.set(AlertSelectedOptionKey, Platform::EnumName(AlertSelectedOption()));
    Core::Metrics metrics;
    metrics.set(CustomTimeForAlertKey, std::chrono::duration<double, std::ratio<60>>(CustomTimeForAlert()).count());
    TrackSnapshot(QStringLiteral("SetSettings.Alert.") + traits_.Word, alert, &metrics);
}

template class OnlineSourceSettingsContainer<IBingSettingsContainer>;
template class OnlineSourceSettingsContainer<IWinSpotlightSettingsContainer>;
} // namespace Quorvel::BrightmereApp::Data::Containers
