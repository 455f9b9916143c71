/*
 * Holds the state a picture source's page binds to and the operations that change it. QML writes
 * arrive through the setters, which hand longer work to the protected virtual methods; coroutines
 * then carry it out and report progress through busy flags and change signals. Picture events come
 * back in through two subscriptions held as members. Both concrete models share one base and
 * differ by the source they are built for, and Start has to run after construction, not from
 * within the base constructor.
 */
#pragma once
#include <QList>
#include <QPointer>
#include <QTime>
#include <QUrl>
#include <QCoroTask>
#include <memory>

#include "app/controls/SourceItem.h"
#include "app/helpers/AsyncLock.h"
#include "app/mvvm/AsyncRelayCommand.h"
#include "app/mvvm/ComboBoxItems.h"
#include "app/mvvm/RelayCommand.h"
#include "app/pages/BaseNetworkViewModel.h"
#include "app/pages/PageHelpers.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEventArgs.h"
#include "data/Settings/IOnlineSourceSettingsContainer.h"
#include "platform/Event.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The view model of an online source's page (the daily archive or Windows
// Spotlight): the source's current picture, its alert and its time, the app
// tile, auto-save and its folder, and roaming; the archive adds its market
// and its picture resolution, whose change fetches the current picture again.
class OnlineSourceViewModel : public Quorvel::BrightmereApp::ViewModels::BaseNetworkViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A source page makes its own view model.")
    Q_PROPERTY(bool hasMarket READ HasMarket CONSTANT)
    Q_PROPERTY(QList<QObject*> timeItems READ TimeItems CONSTANT)
    Q_PROPERTY(QList<QObject*> pictureFormatItems READ PictureFormatItems CONSTANT)
    Q_PROPERTY(QList<QObject*> regionalSourcesItems READ RegionalSourcesItems NOTIFY regionalSourcesItemsChanged)
    Q_PROPERTY(QList<QObject*> rightPaneItems READ RightPaneItems CONSTANT)
    Q_PROPERTY(QObject* selectedTimeItem READ SelectedTimeItemObject WRITE SetSelectedTimeItemObject NOTIFY
                   selectedTimeItemChanged)
    Q_PROPERTY(QObject* selectedPictureFormatItem READ SelectedPictureFormatItemObject WRITE
                   SetSelectedPictureFormatItemObject NOTIFY selectedPictureFormatItemChanged)
    Q_PROPERTY(QObject* selectedRegionalSourceItem READ SelectedRegionalSourceItemObject WRITE
                   SetSelectedRegionalSourceItemObject NOTIFY selectedRegionalSourceItemChanged)
    Q_PROPERTY(bool isRoamingEnabled READ IsRoamingEnabled WRITE SetIsRoamingEnabled NOTIFY isRoamingEnabledChanged)
    Q_PROPERTY(bool isShowHistoryButtonEnabled READ IsShowHistoryButtonEnabled WRITE SetIsShowHistoryButtonEnabled
                   NOTIFY isShowHistoryButtonEnabledChanged)
    Q_PROPERTY(bool hasAutoMarketDescription READ HasAutoMarketDescription NOTIFY hasAutoMarketDescriptionChanged)
    Q_PROPERTY(bool isSettingsUpdating READ IsSettingsUpdating NOTIFY isSettingsUpdatingChanged)
    Q_PROPERTY(bool isMarketUpdating READ IsMarketUpdating NOTIFY isMarketUpdatingChanged)
    Q_PROPERTY(bool isResolutionUpdating READ IsResolutionUpdating NOTIFY isResolutionUpdatingChanged)
    Q_PROPERTY(QString dailyCopyright READ DailyCopyright NOTIFY dailyCopyrightChanged)
    Q_PROPERTY(QUrl dailyCopyrightLink READ DailyCopyrightLink NOTIFY dailyCopyrightLinkChanged)
    Q_PROPERTY(QUrl localFilePath READ LocalFilePath NOTIFY localFilePathChanged)
    Q_PROPERTY(bool isAppTileUseDailyImage READ IsAppTileUseDailyImage WRITE SetIsAppTileUseDailyImage NOTIFY
                   isAppTileUseDailyImageChanged)
    Q_PROPERTY(bool isAutosaveImage READ IsAutosaveImage WRITE SetIsAutosaveImage NOTIFY isAutosaveImageChanged)
    Q_PROPERTY(bool isThrowAlertWhenNewImageAvailable READ IsThrowAlertWhenNewImageAvailable WRITE
                   SetIsThrowAlertWhenNewImageAvailable NOTIFY isThrowAlertWhenNewImageAvailableChanged)
    Q_PROPERTY(bool isTimeForAlertCustomized READ IsTimeForAlertCustomized NOTIFY isTimeForAlertCustomizedChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::SourceItem* autosaveImagesDirectory READ AutosaveImagesDirectory WRITE
                   SetAutosaveImagesDirectory NOTIFY autosaveImagesDirectoryChanged)
    Q_PROPERTY(QTime customTimeForAlert READ CustomTimeOfDay WRITE SetCustomTimeOfDay NOTIFY customTimeForAlertChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* picturePreviewCommand READ PicturePreviewCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* openFileInExplorerCommand READ OpenFileInExplorerCommand CONSTANT)

public:
    using PictureType = Data::Pictures::PictureType;
    using TimeAlertOption = Data::Enums::TimeAlertOption;
    using BingRegionalSource = Data::Pictures::BingRegionalSource;

    ~OnlineSourceViewModel() override;

    PictureType Source() const { return source_; }
    // Read by QML as a CONSTANT property, so it is not read again after a change; source_ must
    // keep the value it got at construction.
    bool HasMarket() const { return source_ == PictureType::Bing; }
    Data::Containers::IOnlineSourceSettingsContainer* Container() const { return container_; }

    // QML needs a QList<QObject*>, so the typed list is converted on each call. The property is
    // CONSTANT, which means the list has to be complete before QML first reads it.
    QList<QObject*> TimeItems() const { return Pages::ObjectList(timeItems_); }
    QList<QObject*> PictureFormatItems() const { return Pages::ObjectList(pictureFormatItems_); }
    // Unlike the other three lists this one has a NOTIFY signal, so it can be rebuilt later as
    // long as regionalSourcesItemsChanged is emitted afterwards.
    QList<QObject*> RegionalSourcesItems() const { return Pages::ObjectList(regionalSourcesItems_); }
    QList<QObject*> RightPaneItems() const { return rightPaneItems_; }
    // These three return references to the member lists, not copies. A caller that holds one
    // across a rebuild sees the list change under it.
    const QList<Models::BingRegionalSourceComboBoxItem*>& RegionalSources() const { return regionalSourcesItems_; }
    const QList<Models::PictureResolutionComboBoxItem*>& PictureFormats() const { return pictureFormatItems_; }
    const QList<Models::TimeAlertComboBoxItem*>& TimeAlerts() const { return timeItems_; }

    // Null until an item has been selected, as are the two other selections, so callers must be
    // ready for nullptr.
    Models::TimeAlertComboBoxItem* SelectedTimeItem() const { return selectedTimeItem_; }
    void SetSelectedTimeItem(Models::TimeAlertComboBoxItem* item);
    Models::PictureResolutionComboBoxItem* SelectedPictureFormatItem() const { return selectedPictureFormatItem_; }
    void SetSelectedPictureFormatItem(Models::PictureResolutionComboBoxItem* item);
    Models::BingRegionalSourceComboBoxItem* SelectedRegionalSourceItem() const { return selectedRegionalSourceItem_; }
    void SetSelectedRegionalSourceItem(Models::BingRegionalSourceComboBoxItem* item);

    bool IsRoamingEnabled() const { return isRoamingEnabled_; }
    void SetIsRoamingEnabled(bool value);
    bool IsShowHistoryButtonEnabled() const { return isShowHistoryButtonEnabled_; }
    // The string repeats the Q_PROPERTY name, and the compiler does not compare the two, so a
    // rename has to touch both.
    void SetIsShowHistoryButtonEnabled(bool value) {
        SetProperty(isShowHistoryButtonEnabled_, value, "isShowHistoryButtonEnabled");
    }
    bool HasAutoMarketDescription() const { return hasAutoMarketDescription_; }
    bool IsSettingsUpdating() const { return isSettingsUpdating_; }
    bool IsMarketUpdating() const { return isMarketUpdating_; }
    bool IsResolutionUpdating() const { return isResolutionUpdating_; }
    QString DailyCopyright() const { return dailyCopyright_; }
    QUrl DailyCopyrightLink() const { return dailyCopyrightLink_; }
    QUrl LocalFilePath() const { return localFilePath_; }
    bool IsAppTileUseDailyImage() const { return isAppTileUseDailyImage_; }
    void SetIsAppTileUseDailyImage(bool value);
    bool IsAutosaveImage() const { return isAutosaveImage_; }
    void SetIsAutosaveImage(bool value);
    bool IsThrowAlertWhenNewImageAvailable() const { return isThrowAlertWhenNewImageAvailable_; }
    void SetIsThrowAlertWhenNewImageAvailable(bool value);
    // Has no setter and no WRITE accessor: the page can only observe it, and the model must emit
    // its signal when it changes.
    bool IsTimeForAlertCustomized() const { return isTimeForAlertCustomized_; }
    // Read through a QPointer, so the result becomes nullptr by itself once the item is deleted,
    // instead of dangling.
    Models::SourceItem* AutosaveImagesDirectory() const { return autosaveImagesDirectory_; }
    void SetAutosaveImagesDirectory(Models::SourceItem* item);
    // C++ callers use this span, while the QML property customTimeForAlert goes through the QTime
    // pair below; both describe the same setting. QTime covers a single day, 00:00:00.000 to
    // 23:59:59.999, and a default QTime is invalid, which is not the same as midnight.
    Platform::TimeSpan CustomTimeForAlert() const { return customTimeForAlert_; }
    void SetCustomTimeForAlert(Platform::TimeSpan value);
    QTime CustomTimeOfDay() const;
    void SetCustomTimeOfDay(const QTime& value);

    // One enabled feature is enough: with alert and auto-save off but the tile on, the result is
    // true, and it is false only when all three are off. It reads the model's own fields, so they
    // must be current before the base class asks.
    bool IsNotLimitedConnectionRequired() const override {
        return isThrowAlertWhenNewImageAvailable_ || isAutosaveImage_ || isAppTileUseDailyImage_;
    }

    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void Dispose();
    // Dereferences container_ directly, so the container must be set and still alive when QML
    // calls this.
    Q_INVOKABLE void SendTelemetryData() { container_->SendTelemetryData(); }
    bool IsDisposed() const { return disposed_; }

    // Both command properties are CONSTANT, so each getter must return the same object for the
    // model's whole life. The backing pointers start as nullptr and the getters are not const, so
    // they are able to fill them.
    Infrastructure::RelayCommand* PicturePreviewCommand();
    Infrastructure::RelayCommand* OpenFileInExplorerCommand();
    // Opens the current picture in the picture viewer; the preview control
    // given as parameter prepares its connected animation.
    QCoro::Task<> PicturePreviewAction(QVariant parameter);
    // A QCoro task starts at once and runs to its first suspension; dropping the returned Task
    // does not cancel the rest. The body may therefore resume later and use this model, which has
    // to be alive then.
    QCoro::Task<> OpenFileInExplorerAsync();

    // The forced sync after a market or resolution change. Overlapping runs
    // keep the busy flags until the last one ends, whether it failed or not.
    QCoro::Task<> UpdateSettings();
    // Checks the auto-save folder, one check at a time; an unreachable
    // folder is told to the user once per folder.
    QCoro::Task<> ValidateFolder();
    // Starts a sync when no usable current picture is stored.
    void UpdateCurrentPictureIfNeeded();
    // Whether a folder check is running or waiting.
    bool IsValidatingFolder() const { return folderChecks_ > 0; }

Q_SIGNALS:
    // Each signal here is the NOTIFY of one property. A field changed without its signal leaves
    // QML bindings showing the old value.
    void regionalSourcesItemsChanged();
    void selectedTimeItemChanged();
    void selectedPictureFormatItemChanged();
    void selectedRegionalSourceItemChanged();
    void isRoamingEnabledChanged();
    void isShowHistoryButtonEnabledChanged();
    void hasAutoMarketDescriptionChanged();
    void isSettingsUpdatingChanged();
    void isMarketUpdatingChanged();
    void isResolutionUpdatingChanged();
    void dailyCopyrightChanged();
    void dailyCopyrightLinkChanged();
    void localFilePathChanged();
    void isAppTileUseDailyImageChanged();
    void isAutosaveImageChanged();
    void isThrowAlertWhenNewImageAvailableChanged();
    void isTimeForAlertCustomizedChanged();
    void autosaveImagesDirectoryChanged();
    void customTimeForAlertChanged();

protected:
    // While this constructor runs, virtual calls resolve to this class and not to a subclass
    // override. That is why the initial work is kept for Start, where the overrides take effect.
    explicit OnlineSourceViewModel(PictureType source, QObject* parent = nullptr);
    // Called once the derived part exists: the work the constructor starts.
    void Start();

    // The work the setters start and leave running; tests record them.
    virtual void StartSyncRegistration();
    // Like its neighbours it returns void, so a setter that calls it neither waits for the work
    // nor sees its failure.
    virtual void StartCurrentPictureSync();
    virtual void StartSettingsUpdate();
    virtual void StartFolderValidation();
    virtual void UpdateAppTiles();
    // The forced sync of the source, awaited by UpdateSettings.
    virtual QCoro::Task<> RunForcedSync();

private:
    QObject* SelectedTimeItemObject() const { return selectedTimeItem_; }
    // QML hands over a plain QObject, possibly null, so the argument has to be cast to the item
    // type before use. These accessors can be private because the code moc generates is a member
    // of the class.
    void SetSelectedTimeItemObject(QObject* item);
    QObject* SelectedPictureFormatItemObject() const { return selectedPictureFormatItem_; }
    void SetSelectedPictureFormatItemObject(QObject* item);
    QObject* SelectedRegionalSourceItemObject() const { return selectedRegionalSourceItem_; }
    void SetSelectedRegionalSourceItemObject(QObject* item);

    // container_ is held as the interface common to the sources; settings specific to the archive
    // are reached through this second type.
    Data::Containers::IBingSettingsContainer* BingContainer() const;
    void BuildLists();
    QString AutoMarketName(BingRegionalSource market) const;
    // Selections are held as pointers, so a stored key must be turned into the very item in the
    // list. A separate item with the same key would not compare equal to it.
    Models::BingRegionalSourceComboBoxItem* MarketItemOf(BingRegionalSource key) const;
    Models::TimeAlertComboBoxItem* TimeItemOf(TimeAlertOption key) const;
    Models::PictureResolutionComboBoxItem* FormatItemOf(const QString& key) const;
    Models::SourceItem* StoredFolderItem();
    std::shared_ptr<Data::Pictures::IPicture> StoredCurrentPicture() const;
    void ShowPicture(const std::shared_ptr<Data::Pictures::IPicture>& picture, bool notify);
    // Private because the QML property has no WRITE; going through SetProperty keeps field and
    // property name together in one place.
    void SetHasAutoMarketDescription(bool value) {
        SetProperty(hasAutoMarketDescription_, value, "hasAutoMarketDescription");
    }
    void StartCacheUpdate();
    void EndSettingsUpdate();
    void OnPictureChanging(const Data::Pictures::PictureChangingEventArgs& args);
    // Takes no arguments although its event carries some, so the subscribed handler has to drop
    // them before calling this.
    void OnPicturePreviewChanging();

    // Members are initialized in declaration order, so source_ is ready when container_ is set up;
    // swapping the two would break an initializer that relies on it.
    PictureType source_;
    Data::Containers::IOnlineSourceSettingsContainer* container_;
    QList<Models::TimeAlertComboBoxItem*> timeItems_;
    QList<Models::PictureResolutionComboBoxItem*> pictureFormatItems_;
    QList<Models::BingRegionalSourceComboBoxItem*> regionalSourcesItems_;
    QList<QObject*> rightPaneItems_;
    Models::TimeAlertComboBoxItem* selectedTimeItem_ = nullptr;
    Models::PictureResolutionComboBoxItem* selectedPictureFormatItem_ = nullptr;
    Models::BingRegionalSourceComboBoxItem* selectedRegionalSourceItem_ = nullptr;

    bool isRoamingEnabled_ = false;
    // The one flag here that starts true, so the button is enabled until something switches it
    // off.
    bool isShowHistoryButtonEnabled_ = true;
    bool hasAutoMarketDescription_ = false;
    bool isSettingsUpdating_ = false;
    bool isMarketUpdating_ = false;
    bool isResolutionUpdating_ = false;
    QString dailyCopyright_;
    QUrl dailyCopyrightLink_;
    QUrl localFilePath_;
    bool isAppTileUseDailyImage_ = false;
    bool isAutosaveImage_ = false;
    bool isThrowAlertWhenNewImageAvailable_ = false;
    bool isTimeForAlertCustomized_ = false;
    QPointer<Models::SourceItem> autosaveImagesDirectory_;
    Platform::TimeSpan customTimeForAlert_{};

    Infrastructure::RelayCommand* picturePreviewCommand_ = nullptr;
    Infrastructure::RelayCommand* openFileInExplorerCommand_ = nullptr;
    // A count and not a bool because runs can overlap: two runs make 2, the first to finish leaves
    // 1 and the busy flags stay set, and the second brings it to 0.
    int settingsUpdates_ = 0;
    // Includes checks still waiting for folderLock_: one running and one queued make 2, and
    // IsValidatingFolder turns false only at 0.
    int folderChecks_ = 0;
    // Lives as long as the model, so a new page model starts with no folder reported.
    QStringList folderMessagesShown_;
    // Shared ownership lets a suspended folder check hold its own copy, so the lock can outlive
    // the model until that check lets go.
    std::shared_ptr<Helpers::AsyncLock> folderLock_ = std::make_shared<Helpers::AsyncLock>();
    bool disposed_ = false;
    // Members are destroyed in reverse order, so the two subscriptions, declared last, go before
    // the fields the handlers work on. New fields belong above them.
    Platform::Event<const Data::Pictures::PictureChangingEventArgs&>::Subscription pictureChanging_;
    Platform::Event<const Data::Pictures::PicturePreviewChangingEventArgs&>::Subscription previewChanging_;
};

// The daily archive's page model.
class BingImageViewModel : public Quorvel::BrightmereApp::ViewModels::OnlineSourceViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    // The default parent makes the type default constructible, which QML needs to create it; the
    // base constructor's source argument rules that out there.
    explicit BingImageViewModel(QObject* parent = nullptr);
};

// Windows Spotlight's page model.
class WinSpotlightImageViewModel : public Quorvel::BrightmereApp::ViewModels::OnlineSourceViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    // Declares no members beyond its constructor, so its behaviour differs from its sibling's
    // through the source given to the base.
    explicit WinSpotlightImageViewModel(QObject* parent = nullptr);
};

} // namespace Quorvel::BrightmereApp::ViewModels
