/*
 * Keeps the options that the online picture sources share and finds the folder their pictures are
 * saved in. Simple options go through Get and Set with the descriptors below, while the optimal
 * size, the current picture and the folder choice are local values read by key. The row tables
 * feed both the roaming switch and the telemetry snapshots. For the folder, one helper resolves
 * the user's choice and another opens the program's own folder; three public coroutines combine
 * them and differ in what they may create or store. Differences between sources come from the
 * traits and two virtual hooks.
 */
#include "data/Settings/OnlineSourceSettingsContainer.h"

#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/Settings/SettingsEncodings.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Storage/StorageErrors.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Core::Helpers::StorageHelper;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::Storage::StorageFolder;

namespace {
// These three values have no row in the tables below, so they are not among the settings handed to
// the roaming switch or put into the snapshots.
const QString OptimalPictureSizeKey = QStringLiteral("OptimalPictureSize");
const QString CurrentImageKey = QStringLiteral("CurrentImage");
const QString AutoSaveDirectoryKey = QStringLiteral("AutosaveImagesDirectory");

// The roaming-capable settings, each with its key, default and snapshot name.
const RoamingSetting<bool> IsAppTileUseDailyImageSetting{QStringLiteral("IsAppTileUseDailyImage"), false,
                                                         QStringLiteral("IsAppTileUseDailyImage")};
const RoamingSetting<bool> IsAutoSaveImageSetting{QStringLiteral("IsAutosaveImage"), false,
                                                  QStringLiteral("IsAutosaveImage")};
const RoamingSetting<bool> IsThrowAlertSetting{QStringLiteral("IsThrowAlertWhenNewImageAvailableEnabled"), false,
                                               QStringLiteral("IsThrowAlertWhenNewImageAvailableEnabled")};
const RoamingSetting<Enums::TimeAlertOption> AlertSelectedOptionSetting{
    QStringLiteral("AlertSelectedOption"), Enums::TimeAlertOption::Automatic, QStringLiteral("AlertSelectedOption")};
// Sent as a metric of the alert snapshot, in minutes.
const RoamingSetting<Platform::TimeSpan> CustomTimeForAlertSetting{QStringLiteral("CustomTimeForAlert"),
                                                                   Platform::TimeSpan(std::chrono::hours(7))};
} // namespace

template <typename Interface>
OnlineSourceSettingsContainer<Interface>::OnlineSourceSettingsContainer(QString containerName,
                                                                        OnlineSourceTraits traits)
    : SettingsContainerBase(std::move(containerName)), traits_(std::move(traits)) {}

// A missing value and a stored value of another type both lead to the default, which the derived
// source supplies. Because that default is not written, a later change to it reaches everyone
// without a stored size.
template <typename Interface>
QSizeF OnlineSourceSettingsContainer<Interface>::OptimalPictureSize() {
    if (auto stored = GetLocalIfType<QSizeF>(OptimalPictureSizeKey)) return *stored;
    return DefaultOptimalPictureSize();
}

// Reports by itself and at once, as the size is not part of the snapshots that SendTelemetryData
// sends.
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetOptimalPictureSize(const QSizeF& value) {
    WriteLocal(OptimalPictureSizeKey, SettingsValue(value), false);
    // Reads the size back instead of using the argument, so the metrics show what the next reader
    // will get.
    const QSizeF stored = OptimalPictureSize();
    Core::Metrics metrics;
    metrics.set(QStringLiteral("Width"), stored.width());
    metrics.set(QStringLiteral("Height"), stored.height());
    const QString name = QStringLiteral("SetOptimalImgSize.") + traits_.Word;
    Core::Telemetry::TrackEvent(name, nullptr, &metrics);
    // Listeners get the same event name and metrics as telemetry, with an empty set of properties.
    SnapshotSent().Raise(name, Core::StringProperties{}, metrics);
}

template <typename Interface>
bool OnlineSourceSettingsContainer<Interface>::IsAppTileUseDailyImage() {
    return Get(IsAppTileUseDailyImageSetting);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetIsAppTileUseDailyImage(bool value) {
    Set(IsAppTileUseDailyImageSetting, value);
}

template <typename Interface>
bool OnlineSourceSettingsContainer<Interface>::IsThrowAlertWhenNewImageAvailableEnabled() {
    return Get(IsThrowAlertSetting);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetIsThrowAlertWhenNewImageAvailableEnabled(bool value) {
    Set(IsThrowAlertSetting, value);
}

template <typename Interface>
bool OnlineSourceSettingsContainer<Interface>::IsAutoSaveImage() {
    return Get(IsAutoSaveImageSetting);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetIsAutoSaveImage(bool value) {
    Set(IsAutoSaveImageSetting, value);
}

template <typename Interface>
Enums::TimeAlertOption OnlineSourceSettingsContainer<Interface>::AlertSelectedOption() {
    return Get(AlertSelectedOptionSetting);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetAlertSelectedOption(Enums::TimeAlertOption value) {
    Set(AlertSelectedOptionSetting, value);
}

template <typename Interface>
Platform::TimeSpan OnlineSourceSettingsContainer<Interface>::CustomTimeForAlert() {
    return Get(CustomTimeForAlertSetting);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetCustomTimeForAlert(Platform::TimeSpan value) {
    Set(CustomTimeForAlertSetting, value);
}

template <typename Interface>
std::optional<CompositeValue> OnlineSourceSettingsContainer<Interface>::CurrentImageCompositeValue() {
    return GetLocalIfType<CompositeValue>(CurrentImageKey);
}
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SetCurrentImageCompositeValue(
    const std::optional<CompositeValue>& value) {
    WritePictureRecord(CurrentImageKey, value);
}

// The record does not have to say which source it came from: the picture type is supplied by the
// traits.
template <typename Interface>
std::shared_ptr<Pictures::IPicture> OnlineSourceSettingsContainer<Interface>::CurrentImage() {
    return ReadCurrentPicture(CurrentImageKey, traits_.PictureType);
}
// The target is None because this is the source's current picture, not one tied to the background
// or the lock screen.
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
    // The text is made before anything is written, so an entry refused with an exception leaves
    // the earlier choice in place.
    const auto text = Encodings::WriteAutoSaveFolder(value);
    WriteLocal(AutoSaveDirectoryKey, ValueOrNone(text), false);
}

// Gives a folder that can be used now and, where no choice exists, makes the program's own folder
// the stored choice. With a choice out of reach, false gives null and keeps the setting; true goes
// on to the program's folder and overwrites the setting with its token.
template <typename Interface>
QCoro::Task<std::shared_ptr<StorageFolder>>
OnlineSourceSettingsContainer<Interface>::InitializeAutosaveDirectoryIfEmptyAsync(bool replaceUnreachable) {
    // Arguments of the awaited calls are named values, never temporaries: GCC
    // 12 destroys a temporary passed to a coroutine in a co_await twice.
    try {
        auto chosen = ChosenAutosaveDirectoryAsync();
        const auto picked = co_await std::move(chosen);
        // Two levels are tested: the optional tells whether the user chose a folder, the pointer
        // inside whether it was reached. An empty optional passes both tests and goes on to the
        // program's folder.
        if (picked && *picked) co_return *picked;
        // A folder of the user's that is gone (perhaps a drive not plugged
        // in) is not replaced unless asked.
        if (picked && !replaceUnreachable) co_return std::shared_ptr<StorageFolder>();

        auto own = OwnAutosaveDirectoryAsync();
        auto folder = co_await std::move(own);
        if (!folder) co_return std::shared_ptr<StorageFolder>();
        // The setting will refer to the folder by this token, so the folder has to be registered
        // before the setting is written.
        const QString token = StorageHelper::AddToFutureAccessList(folder);
        // Without a token there is nothing to store. The throw lands in the handler below, which
        // reports it, and the setting stays as it was.
        if (token.isEmpty())
            throw Platform::InvalidOperationException(
                QStringLiteral("The auto-save folder \"%1\" got no access token.").arg(folder->Path()));
        SetAutoSaveImagesDirectory({token, std::nullopt});
        co_return folder;
    } catch (...) {
        // The failure ends here: callers see only a null folder, and the report carries the code
        // of this source.
        Core::Telemetry::TrackException(std::current_exception(), traits_.AutoSaveFailureCode);
    }
    co_return std::shared_ptr<StorageFolder>();
}

// The settings tables, one per snapshot, in snapshot order; every line moves
// with the roaming switch.
template <typename Interface>
std::vector<SettingsContainerBase::SettingRow> OnlineSourceSettingsContainer<Interface>::SourceTable() {
    // The shared rows come first and the source's own follow, which fixes their order in the
    // snapshot.
    std::vector<SettingRow> table{Row(IsAppTileUseDailyImageSetting), Row(IsAutoSaveImageSetting)};
    for (SettingRow& row : SourceRows()) table.push_back(std::move(row));
    return table;
}

template <typename Interface>
std::vector<SettingsContainerBase::SettingRow> OnlineSourceSettingsContainer<Interface>::AlertTable() {
    // The custom time has no snapshot name and is sent as a metric instead, but it needs its row
    // here to move with the roaming switch.
    return {Row(IsThrowAlertSetting), Row(AlertSelectedOptionSetting), Row(CustomTimeForAlertSetting)};
}

// Resolves the stored text without changing the setting. The answer has three forms: an empty
// optional for no choice, an optional holding null for a choice out of reach, and an optional
// holding the folder. Callers rely on the difference between the first two, so they must not be
// merged.
template <typename Interface>
QCoro::Task<std::optional<std::shared_ptr<StorageFolder>>>
OnlineSourceSettingsContainer<Interface>::ChosenAutosaveDirectoryAsync() {
    using Answer = std::optional<std::shared_ptr<StorageFolder>>;
    const auto text = Encodings::NormalizedAutoSaveText(GetLocalIfType<QString>(AutoSaveDirectoryKey));
    if (text && text->startsWith(Encodings::TokenTextPrefix)) {
        // Cuts off exactly the prefix tested above, so a text made of the prefix and "abc" gives
        // the token "abc".
        const QString token = text->mid(Encodings::TokenTextPrefix.size());
        auto item = co_await StorageHelper::GetItemFromFutureAccessListAsync(token);
        // The cast gives null when the item is missing or is not a folder; the optional around it
        // is still filled, so this counts as a choice out of reach.
        co_return Answer(std::dynamic_pointer_cast<StorageFolder>(item));
    }
    // Text without the token prefix is taken as a path. A blank text, such as two spaces, counts
    // as no choice, but the path itself is used untrimmed.
    if (text && !text->trimmed().isEmpty()) {
        const QString path = *text;
        auto folder = co_await StorageHelper::TryGetFolderFromPathAsync(path);
        co_return Answer(folder);
    }
    co_return Answer();
}

// Looks the folder up without creating one or storing a choice, for callers that only want to know
// where the pictures are. Failures are reported and give null.
template <typename Interface>
QCoro::Task<std::shared_ptr<StorageFolder>> OnlineSourceSettingsContainer<Interface>::FindAutosaveDirectoryAsync() {
    try {
        auto chosen = ChosenAutosaveDirectoryAsync();
        const auto folder = co_await std::move(chosen);
        // Also returns the null of a chosen folder that cannot be reached; the program's own
        // folder is looked for only when there is no choice.
        if (folder) co_return *folder;
        const auto library = StorageHelper::TryGetPicturesLibrary();
        if (!library) co_return std::shared_ptr<StorageFolder>();
        const QString name = OwnAutosaveDirectoryName();
        auto open = StorageHelper::TryGetFolderAsync(library, name);
        auto own = co_await std::move(open);
        co_return own;
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), traits_.AutoSaveFailureCode);
    }
    co_return std::shared_ptr<StorageFolder>();
}

// The name comes from the localized texts, so it is looked up anew for each use and not kept.
template <typename Interface>
QString OnlineSourceSettingsContainer<Interface>::OwnAutosaveDirectoryName() const {
    return Core::Resources::LocalizedStrings::Get(traits_.AutoSaveFolderNameResource);
}

// Failures here are left to the callers, both of which await it inside a try block. OpenIfExists
// makes repeated calls end at the same folder instead of failing or adding another.
template <typename Interface>
QCoro::Task<std::shared_ptr<StorageFolder>> OnlineSourceSettingsContainer<Interface>::OwnAutosaveDirectoryAsync() {
    const QString name = OwnAutosaveDirectoryName();
    // A new account may have no Pictures folder yet: it is made, as the
    // desktop's own programs do.
    auto library = StorageHelper::TryGetPicturesLibrary();
    if (!library) library = Platform::Storage::KnownFolders::CreatePicturesLibrary();
    auto create =
        StorageHelper::TryCreateFolderAsync(library, name, Platform::Storage::CreationCollisionOption::OpenIfExists);
    auto folder = co_await std::move(create);
    co_return folder;
}

// Finds a place for a picture even when the chosen folder is away. With the choice on an unplugged
// drive, the first step gives null, the stored text is still there, and the program's own folder
// is returned without being stored.
template <typename Interface>
QCoro::Task<std::shared_ptr<StorageFolder>>
OnlineSourceSettingsContainer<Interface>::GetAutosaveDirectoryForSavingAsync() {
    // False matters here: true would replace the user's choice for good because of a passing
    // absence.
    auto usable = InitializeAutosaveDirectoryIfEmptyAsync(false);
    std::shared_ptr<StorageFolder> folder = co_await std::move(usable);
    if (folder) co_return folder;
    // Null with a choice stored: the user's folder is out of reach (an
    // unplugged drive). The picture still gets saved, in the program's own
    // folder, and the choice is kept for when the folder is back.
    const auto text = Encodings::NormalizedAutoSaveText(GetLocalIfType<QString>(AutoSaveDirectoryKey));
    // With no choice stored, the call above has already tried the program's own folder, so it is
    // not tried again.
    if (!text || text->trimmed().isEmpty()) co_return folder;
    try {
        auto own = OwnAutosaveDirectoryAsync();
        folder = co_await std::move(own);
        if (folder) {
            // Saving goes on, yet the detour is reported. The exception is only built as the
            // report's content and not thrown.
            Core::Telemetry::TrackException(
                Platform::Storage::DirectoryNotFoundException(
                    QStringLiteral("The auto-save folder \"%1\" cannot be reached; pictures are saved into \"%2\" "
                                   "until it is back.")
                        .arg(*text, folder->Path())),
                traits_.AutoSaveFailureCode);
        }
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), traits_.AutoSaveFailureCode);
        // The folder may already be set when a later step of the block fails, so it is dropped to
        // keep to the rule that a reported failure gives null.
        folder.reset();
    }
    co_return folder;
}

// Both tables go into one switch, so source and alert options move together and the result is
// judged once for all of them. The snapshots follow only when the switch returns true.
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SwitchContextualDataContainer(bool roam) {
    std::vector<SettingRow> table = SourceTable();
    for (SettingRow& row : AlertTable()) table.push_back(std::move(row));
    if (SwitchRoaming(roam, table)) SendTelemetryData();
}

// Sends two snapshots, one for the source options and one for the alert options, or none at all
// during a switch or without a noted change.
template <typename Interface>
void OnlineSourceSettingsContainer<Interface>::SendTelemetryData() {
    if (IsSwitching() || !HasChanged()) return;
    TrackSnapshot(QStringLiteral("SetSettings.") + traits_.Word, SnapshotProperties(SourceTable()));

    Core::Metrics metrics;
    // The ratio of 60 turns the time into minutes and the double keeps fractions: the default of 7
    // hours gives 420, and 90 seconds would give 1.5.
    metrics.set(CustomTimeForAlertSetting.Key,
                std::chrono::duration<double, std::ratio<60>>(CustomTimeForAlert()).count());
    TrackSnapshot(QStringLiteral("SetSettings.Alert.") + traits_.Word, SnapshotProperties(AlertTable(), false),
                  &metrics);
}

// The member definitions are in this .cpp file, so each interface used with the template has to be
// instantiated here; leaving one out gives unresolved symbols when linking.
template class OnlineSourceSettingsContainer<IBingSettingsContainer>;
template class OnlineSourceSettingsContainer<IWinSpotlightSettingsContainer>;
} // namespace Quorvel::BrightmereApp::Data::Containers
