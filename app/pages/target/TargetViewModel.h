#pragma once
#include <QColor>
#include <QList>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QCoroTask>
#include <QVariantList>
#include <memory>
#include <optional>

#include "app/controls/ControlEnums.h"
#include "app/controls/SourceItem.h"
#include "app/controls/SourceItemList.h"
#include "app/helpers/AsyncLock.h"
#include "app/mvvm/AsyncRelayCommand.h"
#include "app/mvvm/ComboBoxItems.h"
#include "app/mvvm/RelayCommand.h"
#include "app/pages/BaseNetworkViewModel.h"
#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureEventArgs.h"
#include "data/Settings/ITargetSettingsContainer.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The view model of a target page (the desktop background or the lock
// screen): its option lists and selections, the flags that switch parts of the
// page, the preview's mode, the shown picture's details, the next change and
// the pause button. The two targets differ only where `Target()` says so.
class TargetViewModel : public Quorvel::BrightmereApp::ViewModels::BaseNetworkViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page makes its target's view model.")
    Q_PROPERTY(int target READ TargetValue CONSTANT)
    Q_PROPERTY(QList<QObject*> sourceItems READ SourceItems CONSTANT)
    Q_PROPERTY(QList<QObject*> pictureFitItems READ PictureFitItems CONSTANT)
    Q_PROPERTY(QList<QObject*> timingItems READ TimingItems CONSTANT)
    Q_PROPERTY(QList<QObject*> changeTimeItems READ ChangeTimeItems CONSTANT)
    Q_PROPERTY(QList<QObject*> rightPaneItems READ RightPaneItems CONSTANT)
    Q_PROPERTY(QObject* selectedSourceItem READ SelectedSourceItemObject WRITE SetSelectedSourceItemObject NOTIFY
                   selectedSourceItemChanged)
    Q_PROPERTY(QObject* selectedPictureFitItem READ SelectedPictureFitItemObject WRITE SetSelectedPictureFitItemObject
                   NOTIFY selectedPictureFitItemChanged)
    Q_PROPERTY(QObject* selectedTimingItem READ SelectedTimingItemObject WRITE SetSelectedTimingItemObject NOTIFY
                   selectedTimingItemChanged)
    Q_PROPERTY(QObject* selectedChangeTimeItem READ SelectedChangeTimeItemObject WRITE SetSelectedChangeTimeItemObject
                   NOTIFY selectedChangeTimeItemChanged)
    Q_PROPERTY(bool isSystemOptionSelected READ IsSystemOptionSelected NOTIFY isSystemOptionSelectedChanged)
    Q_PROPERTY(bool isPhotoOptionSelected READ IsPhotoOptionSelected NOTIFY isPhotoOptionSelectedChanged)
    Q_PROPERTY(bool isPictureOptionSelected READ IsPictureOptionSelected NOTIFY isPictureOptionSelectedChanged)
    Q_PROPERTY(bool isOnePictureOptionSelected READ IsOnePictureOptionSelected NOTIFY isOnePictureOptionSelectedChanged)
    Q_PROPERTY(bool isSlideshowOptionSelected READ IsSlideshowOptionSelected NOTIFY isSlideshowOptionSelectedChanged)
    Q_PROPERTY(bool isDailyWinSpotlightSourceSelected READ IsDailyWinSpotlightSourceSelected NOTIFY
                   isDailyWinSpotlightSourceSelectedChanged)
    Q_PROPERTY(bool isPauseFeatureAvailable READ IsPauseFeatureAvailable NOTIFY isPauseFeatureAvailableChanged)
    Q_PROPERTY(bool arePictureDetailsAvailable READ ArePictureDetailsAvailable NOTIFY arePictureDetailsAvailableChanged)
    Q_PROPERTY(bool areLocalPictureDetailsAvailable READ AreLocalPictureDetailsAvailable NOTIFY
                   areLocalPictureDetailsAvailableChanged)
    Q_PROPERTY(bool needFillColor READ NeedFillColor NOTIFY needFillColorChanged)
    Q_PROPERTY(bool isTimeForChangeSchedule READ IsTimeForChangeSchedule NOTIFY isTimeForChangeScheduleChanged)
    Q_PROPERTY(bool isRoamingEnabled READ IsRoamingEnabled WRITE SetIsRoamingEnabled NOTIFY isRoamingEnabledChanged)
    Q_PROPERTY(bool isRandomSlideshow READ IsRandomSlideshow WRITE SetIsRandomSlideshow NOTIFY isRandomSlideshowChanged)
    Q_PROPERTY(bool isRecursiveSlideshow READ IsRecursiveSlideshow WRITE SetIsRecursiveSlideshow NOTIFY
                   isRecursiveSlideshowChanged)
    Q_PROPERTY(QTime customChangeTime READ CustomChangeTimeOfDay WRITE SetCustomChangeTimeOfDay NOTIFY
                   customChangeTimeChanged)
    Q_PROPERTY(bool hasOverlayDescriptionEnabled READ HasOverlayDescriptionEnabled WRITE SetHasOverlayDescriptionEnabled
                   NOTIFY hasOverlayDescriptionEnabledChanged)
    Q_PROPERTY(QColor fillColor READ FillColor WRITE SetFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(int previewMode READ PreviewModeValue NOTIFY previewModeChanged)
    Q_PROPERTY(QString dailyCopyright READ DailyCopyright NOTIFY dailyCopyrightChanged)
    Q_PROPERTY(QUrl dailyCopyrightLink READ DailyCopyrightLink NOTIFY dailyCopyrightLinkChanged)
    Q_PROPERTY(QString localFileName READ LocalFileName NOTIFY localFileNameChanged)
    Q_PROPERTY(QUrl localFilePath READ LocalFilePath NOTIFY localFilePathChanged)
    Q_PROPERTY(QString nextRunLabel READ NextRunLabel NOTIFY nextRunLabelChanged)
    Q_PROPERTY(QString pauseButtonContent READ PauseButtonContent NOTIFY pauseButtonContentChanged)
    Q_PROPERTY(int pauseButtonParameter READ PauseButtonParameterValue NOTIFY pauseButtonParameterChanged)
    Q_PROPERTY(bool isPauseActionAvailable READ IsPauseActionAvailable NOTIFY isPauseActionAvailableChanged)
    Q_PROPERTY(bool isShowHistoryButtonEnabled READ IsShowHistoryButtonEnabled WRITE SetIsShowHistoryButtonEnabled
                   NOTIFY isShowHistoryButtonEnabledChanged)
    Q_PROPERTY(bool isChooseLoading READ IsChooseLoading NOTIFY isChooseLoadingChanged)
    Q_PROPERTY(bool isUpdating READ IsUpdating NOTIFY isUpdatingChanged)
    Q_PROPERTY(bool isHighContrastEnabled READ IsHighContrastEnabled WRITE SetIsHighContrastEnabled NOTIFY
                   isHighContrastEnabledChanged)
    Q_PROPERTY(bool hasSystemPreview READ HasSystemPreview NOTIFY hasSystemPreviewChanged)
    Q_PROPERTY(QString actionFailure READ ActionFailure NOTIFY actionFailureChanged)
    Q_PROPERTY(QString targetNotShownReason READ TargetNotShownReason NOTIFY targetNotShownReasonChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::SourceItemList* albumSources READ AlbumSources NOTIFY albumSourcesChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* pauseButtonCommand READ PauseButtonCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* openSystemSettingCommand READ OpenSystemSettingCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* openSubPageCommand READ OpenSubPageCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* openFileInExplorerCommand READ OpenFileInExplorerCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* pictureUpdateCommand READ PictureUpdateCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* slideshowUpdateCommand READ SlideshowUpdateCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* browseCommand READ BrowseCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* showHistoryCommand READ ShowHistoryCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* pictureChooseCommand READ PictureChooseCommand CONSTANT)

public:
    using PictureSourceOption = Data::Pictures::PictureSourceOption;
    using PictureFitOption = Data::Pictures::PictureFitOption;
    using SlideshowTimingOption = Data::Enums::SlideshowTimingOption;
    using PictureChangeTimingOption = Data::Enums::PictureChangeTimingOption;
    using PauseDelayOption = Data::Enums::PauseDelayOption;
    using PersonalizationTarget = Data::Enums::PersonalizationTarget;
    using SystemPreviewMode = Enums::SystemPreviewMode;

    ~TargetViewModel() override;

    PersonalizationTarget Target() const { return target_; }
    int TargetValue() const { return static_cast<int>(target_); }
    Data::Containers::ITargetSettingsContainer* Container() const { return container_; }

    // Option lists, built once.
    QList<QObject*> SourceItems() const { return Objects(sourceItems_); }
    QList<QObject*> PictureFitItems() const { return Objects(pictureFitItems_); }
    QList<QObject*> TimingItems() const { return Objects(timingItems_); }
    QList<QObject*> ChangeTimeItems() const { return Objects(changeTimeItems_); }
    QList<QObject*> RightPaneItems() const { return rightPaneItems_; }

    // The item of a list whose key is `key`, or null.
    Models::PictureSourceComboBoxItem* SourceItemOf(PictureSourceOption key) const;
    Models::PictureFitComboBoxItem* PictureFitItemOf(PictureFitOption key) const;
    Models::SlideshowTimingComboBoxItem* TimingItemOf(SlideshowTimingOption key) const;
    Models::PictureChangeTimingComboBoxItem* ChangeTimeItemOf(PictureChangeTimingOption key) const;

    // Selections; a null item changes nothing.
    Models::PictureSourceComboBoxItem* SelectedSourceItem() const { return selectedSourceItem_; }
    void SetSelectedSourceItem(Models::PictureSourceComboBoxItem* item);
    Models::PictureFitComboBoxItem* SelectedPictureFitItem() const { return selectedPictureFitItem_; }
    void SetSelectedPictureFitItem(Models::PictureFitComboBoxItem* item);
    Models::SlideshowTimingComboBoxItem* SelectedTimingItem() const { return selectedTimingItem_; }
    void SetSelectedTimingItem(Models::SlideshowTimingComboBoxItem* item);
    Models::PictureChangeTimingComboBoxItem* SelectedChangeTimeItem() const { return selectedChangeTimeItem_; }
    void SetSelectedChangeTimeItem(Models::PictureChangeTimingComboBoxItem* item);

    // Option flags.
    bool IsSystemOptionSelected() const { return isSystemOptionSelected_; }
    void SetIsSystemOptionSelected(bool value);
    bool IsPhotoOptionSelected() const { return isPhotoOptionSelected_; }
    void SetIsPhotoOptionSelected(bool value);
    bool IsPictureOptionSelected() const { return isPictureOptionSelected_; }
    void SetIsPictureOptionSelected(bool value);
    bool IsOnePictureOptionSelected() const { return isOnePictureOptionSelected_; }
    void SetIsOnePictureOptionSelected(bool value);
    bool IsSlideshowOptionSelected() const { return isSlideshowOptionSelected_; }
    void SetIsSlideshowOptionSelected(bool value);
    bool IsDailyWinSpotlightSourceSelected() const { return isDailyWinSpotlightSourceSelected_; }
    bool IsPauseFeatureAvailable() const { return isPauseFeatureAvailable_; }
    bool ArePictureDetailsAvailable() const { return arePictureDetailsAvailable_; }
    bool AreLocalPictureDetailsAvailable() const { return areLocalPictureDetailsAvailable_; }
    bool NeedFillColor() const { return needFillColor_; }
    bool IsTimeForChangeSchedule() const { return isTimeForChangeSchedule_; }
    bool IsNotLimitedConnectionRequired() const override { return isPictureOptionSelected_; }

    // Stored options.
    bool IsRoamingEnabled() const { return isRoamingEnabled_; }
    void SetIsRoamingEnabled(bool value);
    bool IsRandomSlideshow() const { return isRandomSlideshow_; }
    void SetIsRandomSlideshow(bool value);
    bool IsRecursiveSlideshow() const { return isRecursiveSlideshow_; }
    void SetIsRecursiveSlideshow(bool value);
    Platform::TimeSpan CustomChangeTime() const { return customChangeTime_; }
    void SetCustomChangeTime(Platform::TimeSpan value);
    QTime CustomChangeTimeOfDay() const;
    void SetCustomChangeTimeOfDay(const QTime& value);
    bool HasOverlayDescriptionEnabled() const { return hasOverlayDescriptionEnabled_; }
    void SetHasOverlayDescriptionEnabled(bool value);
    QColor FillColor() const { return fillColor_; }
    void SetFillColor(const QColor& value);

    // Shown state.
    SystemPreviewMode PreviewMode() const { return previewMode_; }
    int PreviewModeValue() const { return static_cast<int>(previewMode_); }
    void SetPreviewMode(SystemPreviewMode value) { SetProperty(previewMode_, value, "previewMode"); }
    QString DailyCopyright() const { return dailyCopyright_; }
    QUrl DailyCopyrightLink() const { return dailyCopyrightLink_; }
    QString LocalFileName() const { return localFileName_; }
    QUrl LocalFilePath() const { return localFilePath_; }
    QString NextRunLabel() const { return nextRunLabel_; }
    QString PauseButtonContent() const { return pauseButtonContent_; }
    PauseDelayOption PauseButtonParameter() const { return pauseButtonParameter_; }
    int PauseButtonParameterValue() const { return static_cast<int>(pauseButtonParameter_); }
    bool IsPauseActionAvailable() const { return isPauseActionAvailable_; }
    bool IsShowHistoryButtonEnabled() const { return isShowHistoryButtonEnabled_; }
    void SetIsShowHistoryButtonEnabled(bool value) {
        SetProperty(isShowHistoryButtonEnabled_, value, "isShowHistoryButtonEnabled");
    }
    bool IsChooseLoading() const { return isChooseLoading_; }
    void SetIsChooseLoading(bool value) { SetProperty(isChooseLoading_, value, "isChooseLoading"); }
    bool IsUpdating() const { return isUpdating_; }
    void SetIsUpdating(bool value);
    // The lock screen only: the preview draws nothing of its own in high contrast.
    bool IsHighContrastEnabled() const { return isHighContrastEnabled_; }
    void SetIsHighContrastEnabled(bool value);
    bool HasSystemPreview() const { return hasSystemPreview_; }

    Q_INVOKABLE void Refresh();
    // Starts the disposal; a running picture update or cache refresh ends first.
    Q_INVOKABLE void Dispose();
    Q_INVOKABLE void SendTelemetryData();
    // Recomputes when the picture changes next.
    void InitializeNextRunLabel();
    // What the schedulers said of the next change, and its text.
    struct NextChange {
        std::optional<double> minutes; // none: nothing changes by itself
        bool eventDriven = false;      // the slideshow waits for a session event
        bool updating = false;
    };
    static QString NextRunText(const NextChange& next);
    // Recomputes the pause button from the stored pause, or for one option.
    void RefreshPauseButtonAction();
    void RefreshPauseButtonAction(PauseDelayOption option);
    // The text of a pause option ("Pause for 2 weeks", "Resume changes").
    Q_INVOKABLE static QString PauseOptionText(int option);
    // What went wrong with the last action the user started (an apply that did
    // not take effect, a saved copy that is gone); empty after one that worked.
    QString ActionFailure() const { return actionFailure_; }
    Q_INVOKABLE void ClearActionFailure() { SetProperty(actionFailure_, QString(), "actionFailure"); }

    // Why this desktop shows no picture of its own on the target; empty where it does.
    QString TargetNotShownReason() const { return targetNotShownReason_; }

    // The online source of the stored option: none for the user's own
    // pictures and the system's (the lock screen names Local for those).
    std::optional<Data::Pictures::PictureType> GetCurrentPictureType() const;
    // The actions the setters and commands start; nobody awaits them.
    QCoro::Task<> PictureUpdateAction(bool force);
    QCoro::Task<> SlideshowUpdateAction(bool force);
    QCoro::Task<> UpdateLocalCacheAfterLocalPictureOptionsChange(bool force);
    // Has the provider of the target's current local (or online) picture
    // delete the files no current picture uses; the stored pictures stay.
    static QCoro::Task<> CleanCache(Data::Containers::ITargetSettingsContainer* container, bool local);

    // The page's commands, made on first use and kept.
    Infrastructure::RelayCommand* PauseButtonCommand();
    // Opens the desktop's settings panel of the key its row passes.
    Infrastructure::RelayCommand* OpenSystemSettingCommand();
    Infrastructure::RelayCommand* OpenSubPageCommand();
    Infrastructure::RelayCommand* OpenFileInExplorerCommand();
    Infrastructure::RelayCommand* PictureUpdateCommand();
    Infrastructure::RelayCommand* SlideshowUpdateCommand();
    Infrastructure::RelayCommand* BrowseCommand();
    // Open the picture viewer; the parameter may be the page's preview control.
    Infrastructure::RelayCommand* ShowHistoryCommand();
    Infrastructure::RelayCommand* PictureChooseCommand();
    QCoro::Task<> ShowHistoryActionAsync(QVariant parameter);
    QCoro::Task<> PictureChooseActionAsync(QVariant parameter);
    // Pauses, extends or resumes the automatic changes; a parameter that
    // names no pause option (by name or number) does nothing.
    void PauseButtonCommandAction(const QVariant& parameter);
    // "PictureOverlaySettings" opens the text-overlay editor of this target.
    void OpenSubPage(const QVariant& parameter);
    QCoro::Task<> OpenFileInExplorerAsync();
    QCoro::Task<> BrowseAction();

    // The slideshow's folders: none until the slideshow option is first seen.
    Models::SourceItemList* AlbumSources() const { return albumSources_; }
    // Loads the album when the slideshow is chosen, then validates it.
    QCoro::Task<> InitializeAlbumSources();
    // Marks the folders that cannot be reached now (they stay stored); an
    // empty album falls back to the Pictures folder. Serialised with itself.
    QCoro::Task<> ValidateAlbum();

    // The usage category of the page's actions.
    QString UsageCategory() const;

    // Whether the disposal has begun or ended.
    bool IsDisposing() const { return disposeBegun_; }

    // The one-slot lock the picture update and the cache refresh share.
    Helpers::AsyncLock& UpdateLock() { return *updateLock_; }

    // The high-contrast state the lock-screen model reads at construction and
    // on Refresh: the window's theme service, as the shell reads it.
    static std::function<bool()> HighContrastStateAction;

Q_SIGNALS:
    void selectedSourceItemChanged();
    void selectedPictureFitItemChanged();
    void selectedTimingItemChanged();
    void selectedChangeTimeItemChanged();
    void isSystemOptionSelectedChanged();
    void isPhotoOptionSelectedChanged();
    void isPictureOptionSelectedChanged();
    void isOnePictureOptionSelectedChanged();
    void isSlideshowOptionSelectedChanged();
    void isDailyWinSpotlightSourceSelectedChanged();
    void isPauseFeatureAvailableChanged();
    void arePictureDetailsAvailableChanged();
    void areLocalPictureDetailsAvailableChanged();
    void needFillColorChanged();
    void isTimeForChangeScheduleChanged();
    void isRoamingEnabledChanged();
    void isRandomSlideshowChanged();
    void isRecursiveSlideshowChanged();
    void customChangeTimeChanged();
    void hasOverlayDescriptionEnabledChanged();
    void fillColorChanged();
    void previewModeChanged();
    void dailyCopyrightChanged();
    void dailyCopyrightLinkChanged();
    void localFileNameChanged();
    void localFilePathChanged();
    void nextRunLabelChanged();
    void pauseButtonContentChanged();
    void pauseButtonParameterChanged();
    void isPauseActionAvailableChanged();
    void isShowHistoryButtonEnabledChanged();
    void isChooseLoadingChanged();
    void isUpdatingChanged();
    void isHighContrastEnabledChanged();
    void hasSystemPreviewChanged();
    void actionFailureChanged();
    void albumSourcesChanged();
    void targetNotShownReasonChanged();

protected:
    explicit TargetViewModel(PersonalizationTarget target, QObject* parent = nullptr);

    // The work the setters start and leave running. Each is one step of the
    // target's actions; tests record them.
    virtual void StartSyncRegistration();
    virtual void StartSlideshowRegistration();
    virtual void StartPictureUpdate(bool force);
    virtual void StartSlideshowUpdate(bool force);
    virtual void StartCacheRefresh(bool updateOverlay);
    virtual void StartCacheClean(bool force);
    virtual void StartAlbumInitialization();
    // Puts the current pictures on the application's tiles again.
    virtual void UpdateAppTiles();

private:
    // Construction fills fields quietly; later changes notify.
    template <typename T>
    void Assign(T& field, const T& value, const char* name, bool notify) {
        if (notify)
            SetProperty(field, value, name);
        else
            field = value;
    }
    template <typename Item>
    static QList<QObject*> Objects(const QList<Item*>& items) {
        QList<QObject*> out;
        for (auto* item : items) out.append(item);
        return out;
    }
    QObject* SelectedSourceItemObject() const { return selectedSourceItem_; }
    void SetSelectedSourceItemObject(QObject* item);
    QObject* SelectedPictureFitItemObject() const { return selectedPictureFitItem_; }
    void SetSelectedPictureFitItemObject(QObject* item);
    QObject* SelectedTimingItemObject() const { return selectedTimingItem_; }
    void SetSelectedTimingItemObject(QObject* item);
    QObject* SelectedChangeTimeItemObject() const { return selectedChangeTimeItem_; }
    void SetSelectedChangeTimeItemObject(QObject* item);

    void BuildLists();
    PictureSourceOption SelectedOptionKey() const;
    void ApplyFlagRules(PictureSourceOption option, bool notify);
    bool ComputeNeedFillColor() const;
    bool ComputeIsTimeForChangeSchedule(Models::PictureChangeTimingComboBoxItem* changeTime,
                                        Models::SlideshowTimingComboBoxItem* timing) const;
    SystemPreviewMode PreviewModeOf(PictureSourceOption option) const;
    void LoadPictureDetails(bool notify);
    void ShowPicture(const std::shared_ptr<Data::Pictures::IPicture>& picture, bool local, bool notify);
    void SetPictureDetails(const QString& copyright, const QUrl& link, const QString& fileName, const QUrl& path,
                           bool notify);
    void OnPictureChanging(const Data::Pictures::PictureChangingEventArgs& args);
    void OnPicturePreviewChanging();
    // Overlapping actions keep the page busy until the last one ends.
    void BeginUpdating();
    void EndUpdating();
    bool IsPaused() const { return isPauseFeatureAvailable_ && !isPauseActionAvailable_; }
    void ShowApplyOutcome(bool applied);
    QCoro::Task<> ProbeDesktopAsync();
    void FollowAlbumItem(Models::SourceItem* item);
    void AlbumSources_CollectionChanged();
    void WriteAlbumMap();
    void WriteDisabledList();

    PersonalizationTarget target_;
    Data::Containers::ITargetSettingsContainer* container_;
    QList<Models::PictureSourceComboBoxItem*> sourceItems_;
    QList<Models::PictureFitComboBoxItem*> pictureFitItems_;
    QList<Models::SlideshowTimingComboBoxItem*> timingItems_;
    QList<Models::PictureChangeTimingComboBoxItem*> changeTimeItems_;
    QList<QObject*> rightPaneItems_;

    Models::PictureSourceComboBoxItem* selectedSourceItem_ = nullptr;
    Models::PictureFitComboBoxItem* selectedPictureFitItem_ = nullptr;
    Models::SlideshowTimingComboBoxItem* selectedTimingItem_ = nullptr;
    Models::PictureChangeTimingComboBoxItem* selectedChangeTimeItem_ = nullptr;

    bool isSystemOptionSelected_ = false;
    bool isPhotoOptionSelected_ = false;
    bool isPictureOptionSelected_ = false;
    bool isOnePictureOptionSelected_ = false;
    bool isSlideshowOptionSelected_ = false;
    bool isDailyWinSpotlightSourceSelected_ = false;
    bool isPauseFeatureAvailable_ = false;
    bool arePictureDetailsAvailable_ = false;
    bool areLocalPictureDetailsAvailable_ = false;
    bool needFillColor_ = false;
    bool isTimeForChangeSchedule_ = false;
    bool isRoamingEnabled_ = false;
    bool isRandomSlideshow_ = false;
    bool isRecursiveSlideshow_ = false;
    Platform::TimeSpan customChangeTime_{};
    bool hasOverlayDescriptionEnabled_ = false;
    QColor fillColor_;
    SystemPreviewMode previewMode_ = SystemPreviewMode::None;
    QString dailyCopyright_;
    QUrl dailyCopyrightLink_;
    QString localFileName_;
    QUrl localFilePath_;
    QString nextRunLabel_;
    QString pauseButtonContent_;
    PauseDelayOption pauseButtonParameter_ = PauseDelayOption::None;
    bool isPauseActionAvailable_ = false;
    bool isShowHistoryButtonEnabled_ = true;
    bool isChooseLoading_ = false;
    bool historyLoading_ = false; // the viewer's model for History is being made
    bool isUpdating_ = false;
    bool isHighContrastEnabled_ = false;
    bool hasSystemPreview_ = false;

    QString actionFailure_;
    QString targetNotShownReason_;
    Models::SourceItemList* albumSources_ = nullptr;
    std::vector<QPointer<Models::SourceItem>> albumKnown_; // the items followed, in album order
    // The stored folders past what the album shows, and their switched-off
    // ids: written back as they were read.
    Core::Storage::FolderMap albumUnread_;
    QStringList albumUnreadDisabled_;
    bool albumValidating_ = false; // collection changes of validation are stored at its end
    std::shared_ptr<Helpers::AsyncLock> albumLock_ = std::make_shared<Helpers::AsyncLock>();
    Infrastructure::RelayCommand* pauseButtonCommand_ = nullptr;
    Infrastructure::RelayCommand* openSystemSettingCommand_ = nullptr;
    Infrastructure::RelayCommand* openSubPageCommand_ = nullptr;
    Infrastructure::RelayCommand* openFileInExplorerCommand_ = nullptr;
    Infrastructure::RelayCommand* pictureUpdateCommand_ = nullptr;
    Infrastructure::RelayCommand* slideshowUpdateCommand_ = nullptr;
    Infrastructure::RelayCommand* browseCommand_ = nullptr;
    Infrastructure::RelayCommand* showHistoryCommand_ = nullptr;
    Infrastructure::RelayCommand* pictureChooseCommand_ = nullptr;
    int updatingCount_ = 0;
    bool updatePending_ = false;
    bool cachePending_ = false;
    bool refreshing_ = false;
    bool disposeBegun_ = false;
    bool disposed_ = false;
    std::shared_ptr<Helpers::AsyncLock> updateLock_;
    Platform::Event<const Data::Pictures::PictureChangingEventArgs&>::Subscription pictureChanging_;
    Platform::Event<const Data::Pictures::PicturePreviewChangingEventArgs&>::Subscription previewChanging_;
    // The next-change text counts down with the clock, not only when a setting changes.
    QTimer nextRunClock_;
};

// The desktop-background page's view model.
class BackgroundViewModel : public Quorvel::BrightmereApp::ViewModels::TargetViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BackgroundViewModel(QObject* parent = nullptr)
        : TargetViewModel(Data::Enums::PersonalizationTarget::Background, parent) {}
};

// The lock-screen page's view model.
class LockscreenViewModel : public Quorvel::BrightmereApp::ViewModels::TargetViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LockscreenViewModel(QObject* parent = nullptr)
        : TargetViewModel(Data::Enums::PersonalizationTarget::Lockscreen, parent) {}
};

} // namespace Quorvel::BrightmereApp::ViewModels
