/*
 * Drives the settings page of one online picture source, Bing or Windows Spotlight, through a
 * shared base and two small subclasses. The constructor loads the stored options into fields and
 * builds the choice lists, then Start launches the folder check and, if needed, a picture sync.
 * Setters drop unchanged values, store the new one and start what follows from it, such as a sync
 * registration, a tile redraw or a forced sync. Refresh sends the stored values through the same
 * setters. Picture events are queued to the application object's thread before they touch the
 * model. After Dispose the setters and queued updates do nothing.
 */
#include "app/pages/online/OnlineSourceViewModel.h"

#include <exception>

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

#include "app/App.h"
#include "app/controls/ControlEnums.h"
#include "app/pages/RightPaneLinks.h"
#include "app/services/NavigationService.h"
#include "app/base/PageType.h"
#include "core/Health/HealthEngine.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/helpers/TileHelper.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/EnumName.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Enums::ExceptionCode;
using Core::Resources::LocalizedStrings;
using Data::Pictures::IPicture;
using Data::Pictures::PictureFormat;
using Imaging::Helpers::PictureProviderSettingsHelper;
using namespace Models;

namespace {

// Every source other than Bing gets the Spotlight container, so a further source would need its
// own branch here.
Data::Containers::IOnlineSourceSettingsContainer* ContainerOf(Data::Pictures::PictureType source) {
    if (source == Data::Pictures::PictureType::Bing) return Data::Settings::BingSettingsContainer();
    return Data::Settings::WinSpotlightSettingsContainer();
}

QString Text(const QString& key) { return LocalizedStrings::Get(key); }

bool IsPictureOf(const std::shared_ptr<IPicture>& picture, Data::Pictures::PictureType type) {
    return picture && picture->PictureType() == type;
}

} // namespace

// The container is picked from the parameter and not from source_, so it does not depend on the
// order in which the members are declared.
OnlineSourceViewModel::OnlineSourceViewModel(PictureType source, QObject* parent)
    : source_(source), container_(ContainerOf(source)) {
    setParent(parent);
    // Fields are filled directly: no notification, none of the setters' work.
    isRoamingEnabled_ = container_->IsRoamingEnabled();
    isAppTileUseDailyImage_ = container_->IsAppTileUseDailyImage();
    isAutosaveImage_ = container_->IsAutoSaveImage();
    isThrowAlertWhenNewImageAvailable_ = container_->IsThrowAlertWhenNewImageAvailableEnabled();
    isTimeForAlertCustomized_ = container_->AlertSelectedOption() == TimeAlertOption::SpecificTime;
    autosaveImagesDirectory_ = StoredFolderItem();
    customTimeForAlert_ = container_->CustomTimeForAlert();
    // The lists must exist before the selected items are looked up below: the lookups return
    // pointers into them, and would find nothing in empty lists.
    BuildLists();
    // The banner reads the three options above.
    RefreshBanner();

    if (auto* bing = BingContainer()) {
        // Null when the stored market is not in the list, hence the test before its key is read.
        selectedRegionalSourceItem_ = MarketItemOf(bing->RegionalDailyImagesSource());
        hasAutoMarketDescription_ = selectedRegionalSourceItem_ &&
                                    selectedRegionalSourceItem_->Key() == BingRegionalSource::Auto &&
                                    PictureProviderSettingsHelper::GetAutoRegionalBingMarket() == BingRegionalSource::EN;
    }
    selectedTimeItem_ = TimeItemOf(container_->AlertSelectedOption());
    if (auto* bing = BingContainer()) selectedPictureFormatItem_ = FormatItemOf(bing->PictureQualityLevelKey());
    // Nothing is bound to the model yet, so the fields are set without notifications.
    ShowPicture(StoredCurrentPicture(), false);

    pictureChanging_ = Data::SettingsEvents::PictureChanging().Subscribe(
        [this](const Data::Pictures::PictureChangingEventArgs& args) { OnPictureChanging(args); });
    previewChanging_ = Data::SettingsEvents::PicturePreviewChanging().Subscribe(
        [this](const Data::Pictures::PicturePreviewChangingEventArgs&) { OnPicturePreviewChanging(); });
}

// Kept apart from the constructor and called by the subclasses' constructors once this base is
// complete. It starts background work that reads the options, folder and container set up there.
void OnlineSourceViewModel::Start() {
    StartFolderValidation();
    UpdateCurrentPictureIfNeeded();
}

OnlineSourceViewModel::~OnlineSourceViewModel() {
    // Handlers may run on other threads until their subscriptions are dropped.
    pictureChanging_.Reset();
    previewChanging_.Reset();
}

// Null for Spotlight. Callers use that as the test for whether market and picture format apply at
// all.
Data::Containers::IBingSettingsContainer* OnlineSourceViewModel::BingContainer() const {
    return source_ == PictureType::Bing ? Data::Settings::BingSettingsContainer() : nullptr;
}

// Puts the localized name of the market that Auto currently stands for into the text of the Auto
// entry, so the label changes when that market does.
QString OnlineSourceViewModel::AutoMarketName(BingRegionalSource market) const {
    const QString marketName = Text(QStringLiteral("BingRegionalSource_") + Platform::EnumName(market));
    return LocalizedStrings::Get(QStringLiteral("BingRegionalSource_Auto"), QVariantList{marketName});
}

void OnlineSourceViewModel::BuildLists() {
    timeItems_ = {new TimeAlertComboBoxItem(TimeAlertOption::Automatic, Text(QStringLiteral("TimeItem_Automatic")), this),
                  new TimeAlertComboBoxItem(TimeAlertOption::SpecificTime,
                                            Text(QStringLiteral("TimeItem_SpecificTime")), this)};
    rightPaneItems_ = Pages::RightPaneLinks::FrequentlyAskedQuestions(QStringLiteral("\uE8F2"), this);
    // The time choices and help links above serve both sources; the format and market lists stay
    // empty for a source without markets.
    if (!HasMarket()) return;

    pictureFormatItems_ = {
        new PictureResolutionComboBoxItem(PictureFormat(QStringLiteral("auto"), PictureFormat::EmptySize()), this),
        new PictureResolutionComboBoxItem(PictureFormat(QStringLiteral("best"), 0, 0), this),
        new PictureResolutionComboBoxItem(PictureFormat(QStringLiteral("best_nowatermark"), 1920, 1080), this)};
    auto formats = Imaging::Providers::BingPictureProvider::Formats();
    // Largest first, by width and then by height: 1920x1200 comes before 1920x1080, and both
    // before 1366x768. The three special entries were added earlier and stay on top.
    std::stable_sort(formats.begin(), formats.end(), [](const PictureFormat& a, const PictureFormat& b) {
        if (a.Size().width() != b.Size().width()) return a.Size().width() > b.Size().width();
        return a.Size().height() > b.Size().height();
    });
    for (const auto& format : formats) pictureFormatItems_.append(new PictureResolutionComboBoxItem(format, this));

    using M = BingRegionalSource;
    const M fixed[] = {M::EN, M::USA, M::UK, M::AU, M::CA, M::FR, M::DE, M::ES, M::NZ, M::IN, M::JP, M::CN, M::BR};
    QList<BingRegionalSourceComboBoxItem*> markets;
    for (M market : fixed)
        markets.append(
            new BingRegionalSourceComboBoxItem(market, Text(QStringLiteral("BingRegionalSource_") + Platform::EnumName(market)), this));
    // Sorted by the localized names, so the order of the markets depends on the language and not
    // on the array above.
    std::stable_sort(markets.begin(), markets.end(), [](auto* a, auto* b) {
        return QString::localeAwareCompare(a->Name(), b->Name()) < 0;
    });
    // Auto is left out of the sort and put first. Refresh relies on finding it at index 0 when it
    // replaces the entry.
    regionalSourcesItems_ = {new BingRegionalSourceComboBoxItem(
        M::Auto, AutoMarketName(PictureProviderSettingsHelper::GetAutoRegionalBingMarket()), this)};
    regionalSourcesItems_.append(markets);
}

BingRegionalSourceComboBoxItem* OnlineSourceViewModel::MarketItemOf(BingRegionalSource key) const {
    for (auto* item : regionalSourcesItems_)
        if (item->Key() == key) return item;
    return nullptr;
}

TimeAlertComboBoxItem* OnlineSourceViewModel::TimeItemOf(TimeAlertOption key) const {
    for (auto* item : timeItems_)
        if (item->Key() == key) return item;
    return nullptr;
}

PictureResolutionComboBoxItem* OnlineSourceViewModel::FormatItemOf(const QString& key) const {
    for (auto* item : pictureFormatItems_)
        if (item->Key().Key() == key) return item;
    return nullptr;
}

// Makes a new item on each call, as a child of the model. A caller that ends up not using it has
// to delete it, as Refresh does. A folder stored without a path gets an empty one.
SourceItem* OnlineSourceViewModel::StoredFolderItem() {
    const auto entry = container_->AutoSaveImagesDirectory();
    return new SourceItem(entry.first, entry.second.value_or(QString()), true, this);
}

// Yields null when the container's picture belongs to another source, so such a picture is neither
// shown at the start nor taken for a current one.
std::shared_ptr<IPicture> OnlineSourceViewModel::StoredCurrentPicture() const {
    auto picture = container_->CurrentImage();
    return IsPictureOf(picture, source_) ? picture : nullptr;
}

void OnlineSourceViewModel::ShowPicture(const std::shared_ptr<IPicture>& picture, bool notify) {
    // No picture keeps the last texts and path on the page instead of blanking them.
    if (!picture) return;
    if (!notify) {
        dailyCopyright_ = picture->FormattedDescription();
        dailyCopyrightLink_ = picture->DescriptionLink();
        localFilePath_ = picture->LocalFilePath();
        return;
    }
    SetProperty(dailyCopyright_, picture->FormattedDescription(), "dailyCopyright");
    SetProperty(dailyCopyrightLink_, picture->DescriptionLink(), "dailyCopyrightLink");
    SetProperty(localFilePath_, picture->LocalFilePath(), "localFilePath");
}

QTime OnlineSourceViewModel::CustomTimeOfDay() const { return Pages::TimeOfDay(customTimeForAlert_); }

void OnlineSourceViewModel::SetCustomTimeOfDay(const QTime& value) {
    // An invalid time, such as a default QTime, leaves the stored alert time alone.
    if (!value.isValid()) return;
    SetCustomTimeForAlert(Pages::TimeSpanOf(value));
}

// --- setters ----------------------------------------------------------------------

void OnlineSourceViewModel::SetIsRoamingEnabled(bool value) {
    if (disposed_) return;
    SetProperty(isRoamingEnabled_, value, "isRoamingEnabled");
    // The container moves the options only when the choice really changes.
    container_->SwitchContextualDataContainer(value);
}

void OnlineSourceViewModel::SetIsAppTileUseDailyImage(bool value) {
    // The test for equality is what lets Refresh call this setter freely: without it, each refresh
    // would register the sync and redraw the tiles again.
    if (disposed_ || isAppTileUseDailyImage_ == value) return;
    SetProperty(isAppTileUseDailyImage_, value, "isAppTileUseDailyImage");
    container_->SetIsAppTileUseDailyImage(value);
    StartSyncRegistration();
    // The tile shows the picture's variant files: drawn once they exist.
    if (value && container_->CurrentImage()) StartCacheUpdate();
    else UpdateAppTiles();
    RefreshBanner();
}

void OnlineSourceViewModel::StartCacheUpdate() {
    auto picture = container_->CurrentImage();
    QPointer<OnlineSourceViewModel> self(this);
    // The lambda captures nothing and takes the picture as a parameter. Parameters are copied into
    // the coroutine's frame, while captures would live in the lambda object, which is gone once
    // this method returns.
    auto prepare = [](std::shared_ptr<IPicture> picture) -> QCoro::Task<> {
        auto update = picture->UpdateCacheIfNeededAsync();
        co_await std::move(update);
    };
    Core::Threading::FireAndForget(prepare(picture), ExceptionCode::TIH001,
                                   QStringLiteral("OnlineSourceViewModel.Tile"), [self] {
                                       // If the model was deleted meanwhile, the tiles are still
                                       // redrawn through the static helper, because the stored
                                       // option stays on without the page.
                                       if (self) self->UpdateAppTiles();
                                       else Imaging::Helpers::TileHelper::ForceUpdateAppTiles();
                                   });
}

void OnlineSourceViewModel::SetIsThrowAlertWhenNewImageAvailable(bool value) {
    if (disposed_ || isThrowAlertWhenNewImageAvailable_ == value) return;
    SetProperty(isThrowAlertWhenNewImageAvailable_, value, "isThrowAlertWhenNewImageAvailable");
    container_->SetIsThrowAlertWhenNewImageAvailableEnabled(value);
    StartSyncRegistration();
    if (value) {
        // The cache is updated here without a follow-up step, unlike for the tile, which has to be
        // redrawn afterwards.
        if (auto picture = container_->CurrentImage()) picture->UpdateCacheIfNeeded();
    }
    RefreshBanner();
}

void OnlineSourceViewModel::SetIsAutosaveImage(bool value) {
    if (disposed_ || isAutosaveImage_ == value) return;
    SetProperty(isAutosaveImage_, value, "isAutosaveImage");
    container_->SetIsAutoSaveImage(value);
    StartSyncRegistration();
    // The field has to be set by now: the check gives up early when auto-save is off and no folder
    // path is known.
    if (value) StartFolderValidation();
    RefreshBanner();
}

void OnlineSourceViewModel::SetSelectedTimeItem(TimeAlertComboBoxItem* item) {
    // The page never offers no choice: none changes nothing.
    if (disposed_ || !item || item == selectedTimeItem_) return;
    SetProperty(isTimeForAlertCustomized_, item->Key() == TimeAlertOption::SpecificTime, "isTimeForAlertCustomized");
    SetProperty(selectedTimeItem_, item, "selectedTimeItem");
    container_->SetAlertSelectedOption(item->Key());
    StartSyncRegistration();
}

void OnlineSourceViewModel::SetCustomTimeForAlert(Platform::TimeSpan value) {
    if (disposed_ || customTimeForAlert_ == value) return;
    SetProperty(customTimeForAlert_, value, "customTimeForAlert");
    container_->SetCustomTimeForAlert(value);
    StartSyncRegistration();
}

// Takes the item over only if its path differs from the shown one; otherwise the caller keeps it.
// Null clears the shown folder but leaves the stored one untouched. An item without a parent
// becomes a child of the model.
void OnlineSourceViewModel::SetAutosaveImagesDirectory(SourceItem* item) {
    if (disposed_) return;
    SourceItem* old = autosaveImagesDirectory_;
    if (old && item && old->directoryPath() == item->directoryPath()) return;
    if (item == old) return;
    autosaveImagesDirectory_ = item;
    if (item && !item->parent()) item->setParent(this);
    Q_EMIT autosaveImagesDirectoryChanged();
    OnPropertyChanged("autosaveImagesDirectory");
    if (!item) return;
    // The path is stored beside the token only for tokens that start with "$v1-"; for others the
    // second value stays empty, and StoredFolderItem later reads it as an empty path.
    const QString token = item->directoryToken();
    container_->SetAutoSaveImagesDirectory(
        {token, token.startsWith(QLatin1String("$v1-")) ? std::optional<QString>(item->directoryPath()) : std::nullopt});
}

void OnlineSourceViewModel::SetSelectedRegionalSourceItem(BingRegionalSourceComboBoxItem* item) {
    auto* bing = BingContainer();
    if (disposed_ || !bing || item == selectedRegionalSourceItem_) return;
    if (item) {
        // The market is stored before the sync starts, so that the sync can work with the new
        // choice. The updating flag is raised before it too, since EndSettingsUpdate lowers it
        // when the sync ends. Choosing none clears the selection without storing or syncing.
        bing->SetRegionalDailyImagesSource(item->Key());
        SetProperty(isMarketUpdating_, true, "isMarketUpdating");
        StartSettingsUpdate();
    }
    SetProperty(selectedRegionalSourceItem_, item, "selectedRegionalSourceItem");
    SetHasAutoMarketDescription(item && item->Key() == BingRegionalSource::Auto &&
                                PictureProviderSettingsHelper::GetAutoRegionalBingMarket() == BingRegionalSource::EN);
}

void OnlineSourceViewModel::SetSelectedPictureFormatItem(PictureResolutionComboBoxItem* item) {
    auto* bing = BingContainer();
    if (disposed_ || !bing || item == selectedPictureFormatItem_) return;
    SetProperty(selectedPictureFormatItem_, item, "selectedPictureFormatItem");
    const QString key = item ? item->Key().Key() : QString();
    bing->SetPictureQualityLevelKey(key);
    // With no item chosen an empty key is stored, and the container is then asked which key
    // applies, so the optimal size is still set from a key the container gave.
    const QString formatKey = key.isEmpty() ? bing->PictureQualityLevelKey() : key;
    bing->SetOptimalPictureSize(PictureProviderSettingsHelper::GetBingFormatFromKey(formatKey).Size());
    SetProperty(isResolutionUpdating_, true, "isResolutionUpdating");
    StartSettingsUpdate();
}

// QML passes plain QObject pointers. An object of another type becomes null, which this setter
// ignores; the format setter below takes null as an empty key, and the market setter clears its
// selection.
void OnlineSourceViewModel::SetSelectedTimeItemObject(QObject* item) {
    SetSelectedTimeItem(dynamic_cast<TimeAlertComboBoxItem*>(item));
}
void OnlineSourceViewModel::SetSelectedPictureFormatItemObject(QObject* item) {
    SetSelectedPictureFormatItem(dynamic_cast<PictureResolutionComboBoxItem*>(item));
}
void OnlineSourceViewModel::SetSelectedRegionalSourceItemObject(QObject* item) {
    SetSelectedRegionalSourceItem(dynamic_cast<BingRegionalSourceComboBoxItem*>(item));
}

// --- refresh ----------------------------------------------------------------------

void OnlineSourceViewModel::Refresh() {
    if (disposed_) return;
    // Roaming goes first because it may switch the store that the following options are read from.
    SetIsRoamingEnabled(container_->IsRoamingEnabled());
    SetIsAppTileUseDailyImage(container_->IsAppTileUseDailyImage());
    SetIsThrowAlertWhenNewImageAvailable(container_->IsThrowAlertWhenNewImageAvailableEnabled());
    SetProperty(isTimeForAlertCustomized_, container_->AlertSelectedOption() == TimeAlertOption::SpecificTime,
                "isTimeForAlertCustomized");
    SetCustomTimeForAlert(container_->CustomTimeForAlert());
    SetIsAutosaveImage(container_->IsAutoSaveImage());
    SourceItem* stored = StoredFolderItem();
    // The setter refuses an item whose path equals the shown one. The pointer comparison that
    // follows detects this, and the spare item is deleted.
    SetAutosaveImagesDirectory(stored);
    if (autosaveImagesDirectory_ != stored) stored->deleteLater();

    if (auto* bing = BingContainer()) {
        const BingRegionalSource autoMarket = PictureProviderSettingsHelper::GetAutoRegionalBingMarket();
        const QString name = AutoMarketName(autoMarket);
        if (!regionalSourcesItems_.isEmpty() && regionalSourcesItems_.first()->Name() != name) {
            // The new Auto entry goes in before the old one is taken out, so index 0 holds an Auto
            // entry throughout. The old one is deleted later because the selection may still point
            // at it here.
            regionalSourcesItems_.insert(0, new BingRegionalSourceComboBoxItem(BingRegionalSource::Auto, name, this));
            regionalSourcesItems_.takeAt(1)->deleteLater();
            Q_EMIT regionalSourcesItemsChanged();
        }
        // If Auto was selected and has just been replaced, the lookup returns a different pointer.
        // The setter then treats it as a new choice and starts a forced sync for the market Auto
        // now stands for.
        SetSelectedRegionalSourceItem(MarketItemOf(bing->RegionalDailyImagesSource()));
        // Worked out again because the setter returns early when the selection is unchanged.
        SetHasAutoMarketDescription(selectedRegionalSourceItem_ &&
                                    selectedRegionalSourceItem_->Key() == BingRegionalSource::Auto &&
                                    autoMarket == BingRegionalSource::EN);
    }
    SetSelectedTimeItem(TimeItemOf(container_->AlertSelectedOption()));
    if (auto* bing = BingContainer()) SetSelectedPictureFormatItem(FormatItemOf(bing->PictureQualityLevelKey()));
    ShowPicture(StoredCurrentPicture(), true);
    StartFolderValidation();
    UpdateCurrentPictureIfNeeded();
    BaseNetworkViewModel::Refresh();
}

// --- the archive's forced sync -------------------------------------------------------

QCoro::Task<> OnlineSourceViewModel::UpdateSettings() {
    // Counts overlapping updates, so that the flags stay up until the last one has ended.
    ++settingsUpdates_;
    SetProperty(isSettingsUpdating_, true, "isSettingsUpdating");
    QPointer<OnlineSourceViewModel> self(this);
    // The flags are cleared whatever the sync came to.
    struct End {
        QPointer<OnlineSourceViewModel> self;
        // A destructor runs on each way out of the coroutine, an exception from the sync included.
        // Without it a failed sync would leave the page in its updating state.
        ~End() {
            if (self) self->EndSettingsUpdate();
        }
    } end{self};
    auto sync = RunForcedSync();
    co_await std::move(sync);
    // Reached only if the sync did not throw. The flags are still up at this point, as the guard
    // runs after it.
    if (self) self->StartSyncRegistration();
}

void OnlineSourceViewModel::EndSettingsUpdate() {
    // With a market change and a format change under way the count is 2. The first to finish
    // brings it to 1 and leaves all flags up, even its own; the second brings it to 0 and clears
    // them.
    if (--settingsUpdates_ > 0) return;
    settingsUpdates_ = 0;
    SetProperty(isSettingsUpdating_, false, "isSettingsUpdating");
    SetProperty(isMarketUpdating_, false, "isMarketUpdating");
    SetProperty(isResolutionUpdating_, false, "isResolutionUpdating");
}

QCoro::Task<> OnlineSourceViewModel::RunForcedSync() {
    // The shared pointer lives in the coroutine's frame and keeps the task alive until its run is
    // over.
    auto task = std::make_shared<Tasks::Internal::PicturesSyncBackgroundTask>();
    auto run = task->ExecuteAsync(source_);
    co_await std::move(run);
}

void OnlineSourceViewModel::StartSettingsUpdate() {
    Core::Threading::FireAndForget(UpdateSettings(), ExceptionCode::BTB001,
                                   QStringLiteral("OnlineSourceViewModel.UpdateSettings"));
}

void OnlineSourceViewModel::UpdateCurrentPictureIfNeeded() {
    auto picture = StoredCurrentPicture();
    // A sync starts when no picture is stored, when the stored one comes from another source, or
    // when it has expired.
    if (picture && !picture->IsExpired()) return;
    StartCurrentPictureSync();
}

void OnlineSourceViewModel::StartCurrentPictureSync() {
    auto task = std::make_shared<Tasks::Internal::PicturesSyncBackgroundTask>();
    // The task and the source are parameters, so the running sync does not touch the model and can
    // finish after the page is gone. No updating flag is raised, in contrast to UpdateSettings.
    auto run = [](std::shared_ptr<Tasks::Internal::PicturesSyncBackgroundTask> task,
                  PictureType source) -> QCoro::Task<> {
        auto sync = task->ExecuteAsync(source);
        co_await std::move(sync);
    };
    Core::Threading::FireAndForget(run(task, source_), ExceptionCode::BTB001,
                                   QStringLiteral("OnlineSourceViewModel.CurrentPicture"), {}, task);
}

void OnlineSourceViewModel::StartSyncRegistration() {
    Pages::StartDailySyncRegistration(QStringLiteral("OnlineSourceViewModel.SyncRegistration"));
}

void OnlineSourceViewModel::UpdateAppTiles() { Imaging::Helpers::TileHelper::ForceUpdateAppTiles(); }

// --- the auto-save folder ----------------------------------------------------------------

void OnlineSourceViewModel::StartFolderValidation() {
    Core::Threading::FireAndForget(ValidateFolder(), ExceptionCode::SIT001,
                                   QStringLiteral("OnlineSourceViewModel.ValidateFolder"));
}

// Settles which folder auto-save uses. An item without a path first gets the container's initial
// folder, otherwise the item is validated. If neither gives a usable folder, the person is told
// and a replacement is requested. The model and the item are tested again after each of these
// waits, as either may have been deleted.
QCoro::Task<> OnlineSourceViewModel::ValidateFolder() {
    QPointer<OnlineSourceViewModel> self(this);
    // Held in a local so that the wait below does not reach the lock through a model that may be
    // deleted meanwhile.
    auto lock = folderLock_;
    ++folderChecks_;
    struct Count {
        QPointer<OnlineSourceViewModel> self;
        // Lowers the count on every early return and on an exception, and only if the model still
        // exists.
        ~Count() {
            if (self) --self->folderChecks_;
        }
    } count{self};
    // One check at a time: a second one sees what the first one settled.
    auto hold = co_await lock->LockAsync();
    if (!self || self->disposed_) co_return;
    auto* container = container_;
    // Read after the lock is held, so it is the item an earlier check or a setter left behind and
    // not the one present when this check was requested.
    QPointer<SourceItem> item = autosaveImagesDirectory_;
    if (!item) co_return;
    // With auto-save off and no folder chosen there is nothing to check. A folder that was chosen
    // is checked even while auto-save is off.
    if (!isAutosaveImage_ && item->directoryPath().isEmpty()) co_return;

    bool usable = false;
    if (item->directoryPath().isEmpty()) {
        auto initialize = container->InitializeAutosaveDirectoryIfEmptyAsync(false);
        auto folder = co_await std::move(initialize);
        if (!self || !item) co_return;
        if (folder) {
            item->Update(folder);
            OnPropertyChanged("autosaveImagesDirectory");
            Q_EMIT autosaveImagesDirectoryChanged();
            usable = true;
        }
    }
    if (!usable) {
        auto validate = item->ValidateAsync();
        usable = co_await std::move(validate);
        if (!self || !item) co_return;
    }
    if (!usable) {
        // Both are copied before Update gives the item another folder; the old token is needed
        // after that to release the old access entry.
        const QString token = item->directoryToken();
        const QString path = item->directoryPath();
        // Told once per folder, however many checks find it gone.
        if (!folderMessagesShown_.contains(path)) {
            folderMessagesShown_.append(path);
            // With an empty path the message holds a pair of empty quotes: "Folder '' is gone"
            // becomes "Folder is gone".
            static const QRegularExpression emptyQuotes(QStringLiteral(" '' "),
                                                        QRegularExpression::CaseInsensitiveOption);
            QString message = LocalizedStrings::Get(QStringLiteral("Errors"),
                                                    QStringLiteral("UnavailableFolder_MessageContent"), {path});
            message.replace(emptyQuotes, QStringLiteral(" "));
            auto show = Core::Helpers::UIHelper::ShowMessageAsync(
                LocalizedStrings::Get(QStringLiteral("Errors"), QStringLiteral("ErrorOccurred")), message);
            co_await std::move(show);
            if (!self || !item) co_return;
        }
        // Requested only after the message was closed, or at once if this folder was already
        // reported.
        auto replace = container->InitializeAutosaveDirectoryIfEmptyAsync(true);
        auto folder = co_await std::move(replace);
        if (!self || !item) co_return;
        if (folder) {
            item->Update(folder);
            OnPropertyChanged("autosaveImagesDirectory");
            Q_EMIT autosaveImagesDirectoryChanged();
            // The old entry is removed only when a replacement exists; without one the item keeps
            // its token and the entry remains.
            Core::Helpers::StorageHelper::RemoveFromFutureAccessList(token, 0);
        }
    }
    // Runs after the folder was settled either way, so the health state can reflect the result.
    // The early returns above skip it.
    auto health = Core::Health::HealthEngine::CheckIssuesAsync(false, false);
    co_await std::move(health);
}

// --- commands ---------------------------------------------------------------------------

Infrastructure::RelayCommand* OnlineSourceViewModel::PicturePreviewCommand() {
    if (!picturePreviewCommand_)
        picturePreviewCommand_ = new Infrastructure::RelayCommand(
            [this](const QVariant& parameter) {
                Core::Threading::FireAndForget(PicturePreviewAction(parameter), ExceptionCode::PVM001,
                                               QStringLiteral("OnlineSourceViewModel.Preview"));
            },
            {}, this);
    return picturePreviewCommand_;
}

Infrastructure::RelayCommand* OnlineSourceViewModel::OpenFileInExplorerCommand() {
    if (!openFileInExplorerCommand_)
        openFileInExplorerCommand_ = new Infrastructure::AsyncRelayCommand(
            [this]() { return OpenFileInExplorerAsync(); }, ExceptionCode::PZH001,
            QStringLiteral("OnlineSourceViewModel.OpenFile"), this);
    return openFileInExplorerCommand_;
}

QCoro::Task<> OnlineSourceViewModel::PicturePreviewAction(QVariant parameter) {
    QPointer<OnlineSourceViewModel> self(this);
    // Turned off while a viewer is being opened, which keeps a second press from opening another.
    // It comes back on below only if no viewer results.
    SetIsShowHistoryButtonEnabled(false);
    // Copied because the telemetry after the wait needs it when the model may no longer exist.
    const PictureType source = source_;
    const auto& createViewer = Services::NavigationService::Hooks().CreatePictureViewModelAsync;
    QVariant viewModel;
    std::exception_ptr failure;
    if (createViewer) {
        try {
            viewModel = co_await createViewer(source, container_->CurrentImage());
        } catch (...) {
            // Kept instead of handled here, so a failure takes the same way out as a missing
            // viewer and the link is restored. It is then thrown again, which passes it on to
            // FireAndForget.
            failure = std::current_exception();
        }
    }
    auto* navigation = App::NavigationService();
    if (failure || !qvariant_cast<QObject*>(viewModel) || !navigation) {
        // No viewer comes, so no return from it turns the link on again.
        if (self) self->SetIsShowHistoryButtonEnabled(true);
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    // The preview is optional. It is prepared before navigation starts, while the page it belongs
    // to is still shown.
    if (auto* preview = qvariant_cast<QObject*>(parameter))
        QMetaObject::invokeMethod(preview, "prepareToAnimate", Q_ARG(QVariant, QStringLiteral("ForwardConnectedAnimation")));
    navigation->Navigate(PageTypes::PicturePage, viewModel, Services::NavigationLevel::Root);
    Core::Telemetry::TrackAction(
        source == PictureType::Bing ? QStringLiteral("BingSettings") : QStringLiteral("WinSpotlightSettings"),
        source == PictureType::Bing ? QStringLiteral("BingPreview") : QStringLiteral("PicturePreview"));
}

QCoro::Task<> OnlineSourceViewModel::OpenFileInExplorerAsync() {
    QPointer<OnlineSourceViewModel> self(this);
    if (!localFilePath_.isEmpty()) {
        const QString path = localFilePath_.isLocalFile() ? localFilePath_.toLocalFile() : localFilePath_.toString();
        if (auto file = co_await Core::Helpers::StorageHelper::TryGetFileFromPathAsync(path)) {
            if (co_await Core::Helpers::StorageHelper::OpenInFileExplorerAsync(file)) co_return;
        }
    }
    // Reached with an empty path, a file that was not found or a file manager that did not open;
    // success has returned already.
    if (!self) co_return;
    // The saved copy is gone: forget it.
    if (auto current = container_->CurrentImage()) current->ClearExportInSettings();
    SetProperty(localFilePath_, QUrl(), "localFilePath");
}

// --- settings events ----------------------------------------------------------------------

void OnlineSourceViewModel::OnPictureChanging(const Data::Pictures::PictureChangingEventArgs& args) {
    // Takes only changes without a personalization target whose picture comes from this page's
    // source, so the other source's page is not affected.
    if (args.Target != Data::Enums::PersonalizationTarget::None || !IsPictureOf(args.Picture, source_)) return;
    QPointer<OnlineSourceViewModel> self(this);
    auto picture = args.Picture;
    // The event may arrive on another thread, so the update is queued to the application object's
    // thread. The captured pointer keeps the picture alive until then, and model and flag are
    // tested there, just before use.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, picture] {
            if (self && !self->disposed_) self->ShowPicture(picture, true);
        },
        Qt::QueuedConnection);
}

// Carries no picture along: the current one is read when the queued call runs, so several quick
// events all end in the latest state.
void OnlineSourceViewModel::OnPicturePreviewChanging() {
    QPointer<OnlineSourceViewModel> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
            if (self && !self->disposed_) self->ShowPicture(self->container_->CurrentImage(), true);
        },
        Qt::QueuedConnection);
}

void OnlineSourceViewModel::Dispose() {
    if (disposed_) return;
    BaseNetworkViewModel::Dispose();
    // No new events arrive once the subscriptions are dropped. Updates already queued still run,
    // but find the flag set and do nothing.
    pictureChanging_.Reset();
    previewChanging_.Reset();
    disposed_ = true;
}

// Start comes last, when the shared constructor has loaded the options and subscribed to the
// events.
BingImageViewModel::BingImageViewModel(QObject* parent) : OnlineSourceViewModel(PictureType::Bing, parent) { Start(); }

WinSpotlightImageViewModel::WinSpotlightImageViewModel(QObject* parent)
    : OnlineSourceViewModel(PictureType::WindowsSpotlight, parent) {
    Start();
}

} // namespace Quorvel::BrightmereApp::ViewModels
