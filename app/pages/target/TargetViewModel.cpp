/*
 * Holds the state behind a settings page for one personalization target, lock screen or desktop
 * background, and keeps it in step with that target's settings container. The constructor copies
 * the stored options straight into fields; later changes pass through setters that store the
 * value, notify the bound properties and start background work without waiting for it. The source
 * option drives most of the rest: it decides the option flags, and from these follow the
 * availability flags, the schedule flag and the next-change label. Settings events may arrive on
 * other threads, so their handlers post to the GUI thread before they touch any flags. Dispose()
 * detaches the events and the clock first, then waits for the shared update lock before it marks
 * the object as disposed.
 */
#include "app/pages/target/TargetViewModel.h"

#include <QDateTime>
#include <cmath>
#include <limits>

#include "app/helpers/GuiThreadHop.h"
#include "app/pages/PageHelpers.h"
#include "app/pages/RightPaneLinks.h"
#include "app/shell/ShellStandIns.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Rounding.h"
#include "core/Threading/FireAndForget.h"
#include "data/Extensions.h"
#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "platform/Threading/RunBlocking.h"
#include "data/Settings/SettingsEvents.h"
#include "platform/EnumName.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tasks/schedulers/PictureUpdateScheduler.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tasks/schedulers/SlideshowUpdateScheduler.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Resources::LocalizedStrings;
using Core::Enums::ExceptionCode;
using Data::Pictures::IPicture;
using Data::Pictures::PictureType;
using namespace Models;

// The shell's own reading of the theme service, which the program connects.
std::function<bool()> TargetViewModel::HighContrastStateAction = [] { return Shell::StandIns::HighContrast(); };

namespace {

QString Text(const char* key) { return LocalizedStrings::Get(QString::fromLatin1(key)); }
// The number travels as a one-element argument list for the string's placeholder, so one resource
// such as TimingItem_InHours serves every hour count.
QString Text(const char* key, int number) { return LocalizedStrings::Get(QString::fromLatin1(key), QVariantList{number}); }

// Any target other than Lockscreen gets the background container. The pointer is borrowed: nothing
// here deletes it.
Data::Containers::ITargetSettingsContainer* ContainerOf(Data::Enums::PersonalizationTarget target) {
    if (target == Data::Enums::PersonalizationTarget::Lockscreen) return Data::Settings::LockscreenSettingsContainer();
    return Data::Settings::BackgroundSettingsContainer();
}

bool IsDaily(Data::Pictures::PictureSourceOption option) {
    using O = Data::Pictures::PictureSourceOption;
    // IsDaily and IsOnePicture name disjoint pairs of options, so the two flags derived from them
    // are not both true for the same option. Photo, Slideshow and System are in neither pair.
    return option == O::Bing || option == O::WindowsSpotlight;
}
bool IsOnePicture(Data::Pictures::PictureSourceOption option) {
    using O = Data::Pictures::PictureSourceOption;
    return option == O::OneBing || option == O::OneWindowsSpotlight;
}

// The online source behind a source option: the daily archive unless it is Spotlight.
PictureType OnlineSourceOf(Data::Pictures::PictureSourceOption option) {
    using O = Data::Pictures::PictureSourceOption;
    // Options without an online source, such as Photo or System, also come out as Bing. Ask only
    // once an online source is known to be selected, as InitializeNextRunLabel() does by testing
    // its flag first.
    return option == O::WindowsSpotlight || option == O::OneWindowsSpotlight ? PictureType::WindowsSpotlight
                                                                               : PictureType::Bing;
}

QTime TimeOfDay(Platform::TimeSpan span) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    // The second modulo brings negative spans into the range of one day, since % keeps the sign in
    // C++. Minus one hour is -3,600,000 ms, which becomes 82,800,000 ms or 23:00, and 25 hours
    // wraps to 01:00.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(((ms % 86'400'000) + 86'400'000) % 86'400'000));
}

} // namespace

// Fields are written directly here, not through the setters, because a setter would write the
// value just read back to the container and start updates and registrations. The order matters:
// the lists come first, then the selected items, then the option flags, then whatever is computed
// from them.
TargetViewModel::TargetViewModel(PersonalizationTarget target, QObject* parent)
    : target_(target), container_(ContainerOf(target)), updateLock_(std::make_shared<Helpers::AsyncLock>()) {
    setParent(parent);
    isRoamingEnabled_ = container_->IsRoamingEnabled();
    // The lookups below search these lists, so they must be filled first; with empty lists each
    // selection would be null.
    BuildLists();
    isRandomSlideshow_ = container_->IsRandomSlideshow();
    isRecursiveSlideshow_ = container_->IsRecursiveSlideshow();
    customChangeTime_ = container_->CustomChangeTime();
    hasOverlayDescriptionEnabled_ = container_->HasOverlayDescription();

    // Each lookup gives null for a stored value that its list lacks. Later code allows for that:
    // SelectedOptionKey() falls back to System, and the other readers test the pointer.
    selectedSourceItem_ = SourceItemOf(container_->SelectedOption());
    selectedTimingItem_ = TimingItemOf(container_->SlideshowTimingOption());
    selectedPictureFitItem_ = PictureFitItemOf(container_->PictureFitOption());
    selectedChangeTimeItem_ = ChangeTimeItemOf(container_->ChangeTimeSelectedOption());

    const PictureSourceOption option = SelectedOptionKey();
    isSystemOptionSelected_ = option == PictureSourceOption::System;
    isPhotoOptionSelected_ = option == PictureSourceOption::Photo;
    isPictureOptionSelected_ = IsDaily(option);
    isOnePictureOptionSelected_ = IsOnePicture(option);
    isSlideshowOptionSelected_ = option == PictureSourceOption::Slideshow;
    // Reads the option flags set just above, so it cannot move before them. Passing false assigns
    // without notifying.
    ApplyFlagRules(option, false);
    isTimeForChangeSchedule_ = ComputeIsTimeForChangeSchedule(selectedChangeTimeItem_, selectedTimingItem_);

    fillColor_ = container_->FillColor();
    // Depends on both isSystemOptionSelected_ and the selected fit, which are in place by now.
    needFillColor_ = ComputeNeedFillColor();
    previewMode_ = PreviewModeOf(option);
    if (target_ == PersonalizationTarget::Lockscreen) {
        isHighContrastEnabled_ = HighContrastStateAction ? HighContrastStateAction() : false;
        hasSystemPreview_ = !isSystemOptionSelected_ && !isHighContrastEnabled_;
    }

    RefreshPauseButtonAction();
    InitializeNextRunLabel();
    // Follows ApplyFlagRules(), whose two details flags decide whether the online or the local
    // picture is read.
    LoadPictureDetails(false);

    // Both handlers capture a bare this pointer, so the subscriptions must be dropped before the
    // object goes. Dispose() and the destructor each do that.
    pictureChanging_ = Data::SettingsEvents::PictureChanging().Subscribe(
        [this](const Data::Pictures::PictureChangingEventArgs& args) { OnPictureChanging(args); });
    previewChanging_ = Data::SettingsEvents::PicturePreviewChanging().Subscribe(
        [this](const Data::Pictures::PicturePreviewChangingEventArgs&) { OnPicturePreviewChanging(); });

    // The label states the time left until the next change, which shrinks even when no setting
    // changes, so it is worked out again every minute.
    nextRunClock_.setInterval(std::chrono::minutes(1));
    connect(&nextRunClock_, &QTimer::timeout, this, [this] {
        if (!disposeBegun_) InitializeNextRunLabel();
    });
    nextRunClock_.start();

    StartAlbumInitialization();
    Core::Threading::FireAndForget(ProbeDesktopAsync(), ExceptionCode::PZH001, QStringLiteral("TargetViewModel.Probe"));
}

QCoro::Task<> TargetViewModel::ProbeDesktopAsync() {
    // The desktop's services are asked off the GUI thread, by work that
    // holds all it reads: it may outlive this view model and the stores.
    QPointer<TargetViewModel> self(this);
    // target_ is read here, before the coroutine suspends. After co_await the view model may be
    // gone, so from then on only the self pointer may be used.
    auto probe = Platform::Threading::RunBlocking(Imaging::Helpers::PersonalizationHelper::DesktopProbe(target_));
    const QString reason = co_await probe;
    if (self) self->SetProperty(self->targetNotShownReason_, reason, "targetNotShownReason");
}

// Detaches on its own account, so that a view model destroyed without Dispose() leaves no handler
// pointing at it.
TargetViewModel::~TargetViewModel() {
    // Handlers may run on other threads until their subscriptions are dropped.
    pictureChanging_.Reset();
    previewChanging_.Reset();
    nextRunClock_.stop();
}

// Items are created with this as their parent, so Qt deletes them along with the view model. The
// function appends and does not clear, so it must run once only; a second run would list each
// option twice.
void TargetViewModel::BuildLists() {
    using O = PictureSourceOption;
    const std::pair<O, const char*> sources[] = {
        {O::System, "SourceItem_System"},         {O::Photo, "SourceItem_Picture"},
        {O::Bing, "SourceItem_Bing"},             {O::WindowsSpotlight, "SourceItem_WinSpotlight"},
        {O::OneBing, "SourceItem_OneBing"},       {O::OneWindowsSpotlight, "SourceItem_OneWinSpotlight"},
        {O::Slideshow, "SourceItem_Slideshow"},
    };
    for (const auto& [key, name] : sources) sourceItems_.append(new PictureSourceComboBoxItem(key, Text(name), this));

    using F = PictureFitOption;
    const std::pair<F, const char*> fits[] = {{F::Fill, "PictureFitItem_Fill"},
                                              {F::Fit, "PictureFitItem_Fit"},
                                              {F::Stretch, "PictureFitItem_Stretch"},
                                              {F::Center, "PictureFitItem_Center"}};
    for (const auto& [key, name] : fits) pictureFitItems_.append(new PictureFitComboBoxItem(key, Text(name), this));

    using T = SlideshowTimingOption;
    // The key, not the text or the position, identifies a timing. FindItem() and the schedule
    // rules compare keys, so entries can be reordered without touching stored settings.
    const std::pair<T, QString> timings[] = {
        {T::FifteenMinutes, Text("TimingItem_InMinutes", 15)},
        {T::ThirtyMinutes, Text("TimingItem_InMinutes", 30)},
        {T::OneHour, Text("TimingItem_OneHour")},
        {T::TwoHours, Text("TimingItem_InHours", 2)},
        {T::ThreeHours, Text("TimingItem_InHours", 3)},
        {T::SixHours, Text("TimingItem_InHours", 6)},
        {T::NineHours, Text("TimingItem_InHours", 9)},
        {T::TwelveHours, Text("TimingItem_InHours", 12)},
        {T::EighteenHours, Text("TimingItem_InHours", 18)},
        {T::OneDay, Text("TimingItem_OneDay")},
        {T::TwoDays, Text("TimingItem_InDays", 2)},
        {T::ThreeDays, Text("TimingItem_InDays", 3)},
        {T::FiveDays, Text("TimingItem_InDays", 5)},
        {T::SevenDays, Text("TimingItem_InDays", 7)},
        {T::SpecificTime, Text("TimeItem_SpecificTime")},
        {T::Startup, Text("TimingItem_Startup")},
        {T::UserPresent, Text("TimingItem_UserPresent")},
    };
    for (const auto& [key, name] : timings) timingItems_.append(new SlideshowTimingComboBoxItem(key, name, this));

    changeTimeItems_.append(
        new PictureChangeTimingComboBoxItem(PictureChangeTimingOption::Automatic, Text("TimeItem_Automatic"), this));
    changeTimeItems_.append(new PictureChangeTimingComboBoxItem(PictureChangeTimingOption::SpecificTime,
                                                                Text("TimeItem_SpecificTime"), this));
    rightPaneItems_ = Pages::RightPaneLinks::FrequentlyAskedQuestions(QString(), this);
}

// Linear search that returns the first item with the key, or null if there is none. The result
// still belongs to the view model, and comparing such pointers is enough to detect an unchanged
// selection because each key has a single item.
template <typename Item, typename Key>
static Item* FindItem(const QList<Item*>& items, Key key) {
    for (auto* item : items)
        if (item->Key() == key) return item;
    return nullptr;
}

PictureSourceComboBoxItem* TargetViewModel::SourceItemOf(PictureSourceOption key) const {
    return FindItem(sourceItems_, key);
}
PictureFitComboBoxItem* TargetViewModel::PictureFitItemOf(PictureFitOption key) const {
    return FindItem(pictureFitItems_, key);
}
SlideshowTimingComboBoxItem* TargetViewModel::TimingItemOf(SlideshowTimingOption key) const {
    return FindItem(timingItems_, key);
}
PictureChangeTimingComboBoxItem* TargetViewModel::ChangeTimeItemOf(PictureChangeTimingOption key) const {
    return FindItem(changeTimeItems_, key);
}

TargetViewModel::PictureSourceOption TargetViewModel::SelectedOptionKey() const {
    // A stored value the list does not offer shows as the system's own.
    return selectedSourceItem_ ? selectedSourceItem_->Key() : PictureSourceOption::System;
}

// Fit and Center can leave part of the screen uncovered, which is where the fill colour shows;
// Fill and Stretch cover it all. The result depends on the System flag and the selected fit, so it
// must be computed again after either changes.
bool TargetViewModel::ComputeNeedFillColor() const {
    if (isSystemOptionSelected_ || !selectedPictureFitItem_) return false;
    const auto fit = selectedPictureFitItem_->Key();
    return fit == PictureFitOption::Fit || fit == PictureFitOption::Center;
}

// Gives the constructor its starting mode. That mode matters beyond display: the option setters
// compare it with the stored source to detect a switch, and OnPictureChanging() uses it to filter
// pictures.
TargetViewModel::SystemPreviewMode TargetViewModel::PreviewModeOf(PictureSourceOption option) const {
    switch (option) {
    case PictureSourceOption::Photo:
    case PictureSourceOption::Slideshow:
        return SystemPreviewMode::CustomPhoto;
    case PictureSourceOption::Bing:
    case PictureSourceOption::OneBing:
        return SystemPreviewMode::Bing;
    case PictureSourceOption::WindowsSpotlight:
    case PictureSourceOption::OneWindowsSpotlight:
        return SystemPreviewMode::WindowsSpotlight;
    default:
        return SystemPreviewMode::None;
    }
}

// The flags derived from the option and the source flags; with `notify`, through their setters.
void TargetViewModel::ApplyFlagRules(PictureSourceOption option, bool notify) {
    // Despite its name, this local is true for WindowsSpotlight alone and not for Bing. The other
    // three values come from the option flags, so those must be current before the call. With Bing
    // selected, pause and online details are available and local details are not; with Slideshow,
    // pause and local details are.
    const bool daily = option == PictureSourceOption::WindowsSpotlight;
    const bool pause = isPictureOptionSelected_ || isSlideshowOptionSelected_;
    const bool details = isPictureOptionSelected_ || isOnePictureOptionSelected_;
    const bool localDetails = isPhotoOptionSelected_ || isSlideshowOptionSelected_;
    Assign(isDailyWinSpotlightSourceSelected_, daily, "isDailyWinSpotlightSourceSelected", notify);
    Assign(isPauseFeatureAvailable_, pause, "isPauseFeatureAvailable", notify);
    Assign(arePictureDetailsAvailable_, details, "arePictureDetailsAvailable", notify);
    Assign(areLocalPictureDetailsAvailable_, localDetails, "areLocalPictureDetailsAvailable", notify);
}

// --- selections ---------------------------------------------------------

void TargetViewModel::SetSelectedSourceItemObject(QObject* item) {
    // dynamic_cast yields null for a null pointer or an object of another type, and the typed
    // setter ignores null, so a cleared or foreign selection leaves the current one in place. The
    // three setters below work the same way.
    SetSelectedSourceItem(dynamic_cast<PictureSourceComboBoxItem*>(item));
}
void TargetViewModel::SetSelectedPictureFitItemObject(QObject* item) {
    SetSelectedPictureFitItem(dynamic_cast<PictureFitComboBoxItem*>(item));
}
void TargetViewModel::SetSelectedTimingItemObject(QObject* item) {
    SetSelectedTimingItem(dynamic_cast<SlideshowTimingComboBoxItem*>(item));
}
void TargetViewModel::SetSelectedChangeTimeItemObject(QObject* item) {
    SetSelectedChangeTimeItem(dynamic_cast<PictureChangeTimingComboBoxItem*>(item));
}

// Switches the source in a fixed order: store the option, update the flags, derive the rest, then
// publish the item. Until the last step SelectedOptionKey() still reports the former option, so
// the code between uses the local option instead.
void TargetViewModel::SetSelectedSourceItem(PictureSourceComboBoxItem* item) {
    if (!item || item == selectedSourceItem_) return;
    const PictureSourceOption option = item->Key();
    // Must precede the flag setters. SetIsPictureOptionSelected() and
    // SetIsOnePictureOptionSelected() read the stored option back to notice a switch between two
    // sources of the same kind.
    container_->SetSelectedOption(option);
    SetIsSystemOptionSelected(option == PictureSourceOption::System);
    SetIsPhotoOptionSelected(option == PictureSourceOption::Photo);
    SetIsPictureOptionSelected(IsDaily(option));
    SetIsOnePictureOptionSelected(IsOnePicture(option));
    SetIsSlideshowOptionSelected(option == PictureSourceOption::Slideshow);
    // Runs after all five flag setters, since it combines the flags they leave behind.
    ApplyFlagRules(option, true);
    SetProperty(needFillColor_, ComputeNeedFillColor(), "needFillColor");
    // The item itself is notified last.
    SetProperty(selectedSourceItem_, item, "selectedSourceItem");
}

void TargetViewModel::SetSelectedPictureFitItem(PictureFitComboBoxItem* item) {
    if (!item || item == selectedPictureFitItem_) return;
    // Assigned before ComputeNeedFillColor(), which reads this field; in the other order the
    // colour option would follow the previous fit.
    SetProperty(selectedPictureFitItem_, item, "selectedPictureFitItem");
    container_->SetPictureFitOption(item->Key());
    SetProperty(needFillColor_, ComputeNeedFillColor(), "needFillColor");
    StartCacheRefresh(false);
}

// The time of day applies to the source that changes by itself: the daily
// source's change time or the slideshow's timing, never the other one's.
bool TargetViewModel::ComputeIsTimeForChangeSchedule(PictureChangeTimingComboBoxItem* changeTime,
                                                     SlideshowTimingComboBoxItem* timing) const {
    // The items come in as arguments because callers ask before they assign the new selection.
    // With Bing selected, change time Automatic and slideshow timing SpecificTime, the result is
    // false: the slideshow's choice does not count while a daily source is active.
    return (isPictureOptionSelected_ && changeTime && changeTime->Key() == PictureChangeTimingOption::SpecificTime) ||
           (isSlideshowOptionSelected_ && timing && timing->Key() == SlideshowTimingOption::SpecificTime);
}

void TargetViewModel::SetSelectedTimingItem(SlideshowTimingComboBoxItem* item) {
    // An unchanged item ends here, so Refresh() can pass the stored timing in again without
    // starting another registration.
    if (!item || item == selectedTimingItem_) return;
    SetProperty(isTimeForChangeSchedule_, ComputeIsTimeForChangeSchedule(selectedChangeTimeItem_, item),
                "isTimeForChangeSchedule");
    SetProperty(selectedTimingItem_, item, "selectedTimingItem");
    // Stored before the registration starts, so work that reads the settings meets the new timing.
    // The label comes last because it branches on selectedTimingItem_.
    container_->SetSlideshowTimingOption(item->Key());
    StartSlideshowRegistration();
    InitializeNextRunLabel();
}

void TargetViewModel::SetSelectedChangeTimeItem(PictureChangeTimingComboBoxItem* item) {
    if (!item || item == selectedChangeTimeItem_) return;
    // Passes the new item itself, as selectedChangeTimeItem_ still holds the old one at this
    // point.
    SetProperty(isTimeForChangeSchedule_, ComputeIsTimeForChangeSchedule(item, selectedTimingItem_),
                "isTimeForChangeSchedule");
    SetProperty(selectedChangeTimeItem_, item, "selectedChangeTimeItem");
    container_->SetChangeTimeSelectedOption(item->Key());
    StartSyncRegistration();
    InitializeNextRunLabel();
    StartPictureUpdate(false);
}

// --- option flags -----------------------------------------------------------

void TargetViewModel::SetIsSystemOptionSelected(bool value) {
    // Notifies even if the value is unchanged, and then does not return. Setting true again
    // therefore starts the cache cleaning again, unlike the Photo and Slideshow setters, which
    // stop at an unchanged value.
    if (!SetProperty(isSystemOptionSelected_, value, "isSystemOptionSelected")) OnPropertyChanged("isSystemOptionSelected");
    if (value) {
        SetProperty(isTimeForChangeSchedule_, false, "isTimeForChangeSchedule");
        SetPreviewMode(SystemPreviewMode::None);
        StartCacheClean(false);
    }
    // The lock screen's system preview needs both conditions: a source other than System and no
    // high contrast. SetIsHighContrastEnabled() applies the same rule from the other side, so
    // change them together.
    if (target_ == PersonalizationTarget::Lockscreen)
        SetProperty(hasSystemPreview_, !value && !isHighContrastEnabled_, "hasSystemPreview");
}

void TargetViewModel::SetIsPhotoOptionSelected(bool value) {
    if (!SetProperty(isPhotoOptionSelected_, value, "isPhotoOptionSelected")) return;
    if (value) {
        SetProperty(isTimeForChangeSchedule_, false, "isTimeForChangeSchedule");
        // Set along with the flag because OnPictureChanging() accepts a local picture only when
        // the mode is CustomPhoto as well.
        SetPreviewMode(SystemPreviewMode::CustomPhoto);
        StartCacheRefresh(false);
        StartCacheClean(false);
    }
}

void TargetViewModel::SetIsPictureOptionSelected(bool value) {
    // Going from Bing to WindowsSpotlight keeps value at true, so the flag alone would hide the
    // change. The container already holds WindowsSpotlight while previewMode_ is still Bing, so
    // switchesSource is true and the picture update below starts.
    const PictureSourceOption stored = container_->SelectedOption();
    // A switch between the two daily sources goes on though the flag stays.
    const bool switchesSource =
        (stored == PictureSourceOption::Bing && previewMode_ != SystemPreviewMode::Bing) ||
        (stored == PictureSourceOption::WindowsSpotlight && previewMode_ != SystemPreviewMode::WindowsSpotlight);
    if (value == isPictureOptionSelected_ && !switchesSource) return;
    SetProperty(isPictureOptionSelected_, value, "isPictureOptionSelected");
    if (value) {
        RefreshPauseButtonAction();
        // Tests the change time directly rather than through ComputeIsTimeForChangeSchedule(). On
        // a switch away from Slideshow that flag is still set at this point, and a slideshow
        // timing of SpecificTime would wrongly count.
        SetProperty(isTimeForChangeSchedule_,
                    selectedChangeTimeItem_ &&
                        selectedChangeTimeItem_->Key() == PictureChangeTimingOption::SpecificTime,
                    "isTimeForChangeSchedule");
        StartPictureUpdate(false);
    } else {
        StartSyncRegistration();
    }
    RefreshBanner();
}

void TargetViewModel::SetIsOnePictureOptionSelected(bool value) {
    const PictureSourceOption stored = container_->SelectedOption();
    // Same test as for the daily sources: a move between OneBing and OneWindowsSpotlight leaves
    // the flag true and shows only in the preview mode.
    const bool switchesSource =
        (stored == PictureSourceOption::OneBing && previewMode_ != SystemPreviewMode::Bing) ||
        (stored == PictureSourceOption::OneWindowsSpotlight && previewMode_ != SystemPreviewMode::WindowsSpotlight);
    if (value == isOnePictureOptionSelected_ && !switchesSource) return;
    if (value) {
        SetProperty(isTimeForChangeSchedule_, false, "isTimeForChangeSchedule");
        // During Refresh() only the registration is renewed, so that re-reading stored settings
        // does not by itself start a picture update for a single-picture source. When the user
        // picks the source, the update starts.
        if (!refreshing_)
            StartPictureUpdate(false);
        else
            StartSyncRegistration();
    } else {
        StartSyncRegistration();
    }
    // The flag changes after the calls above, so anything they run synchronously still sees the
    // former value.
    SetProperty(isOnePictureOptionSelected_, value, "isOnePictureOptionSelected");
}

void TargetViewModel::SetIsSlideshowOptionSelected(bool value) {
    if (!SetProperty(isSlideshowOptionSelected_, value, "isSlideshowOptionSelected")) return;
    if (value) {
        // Only the slideshow timing counts here, whatever the change time of the daily sources
        // says.
        SetProperty(isTimeForChangeSchedule_,
                    selectedTimingItem_ && selectedTimingItem_->Key() == SlideshowTimingOption::SpecificTime,
                    "isTimeForChangeSchedule");
        SetPreviewMode(SystemPreviewMode::CustomPhoto);
        RefreshPauseButtonAction();
        StartAlbumInitialization();
        StartSlideshowUpdate(false);
        StartCacheRefresh(false);
        StartCacheClean(false);
    } else {
        // Leaving the slideshow renews its registration too, so that the registration is worked
        // out again for the new selection.
        StartSlideshowRegistration();
    }
}

// --- stored options -----------------------------------------------------------

void TargetViewModel::SetIsRoamingEnabled(bool value) {
    // An unchanged value still notifies, and the container is told to switch in either case.
    if (!SetProperty(isRoamingEnabled_, value, "isRoamingEnabled")) OnPropertyChanged("isRoamingEnabled");
    container_->SwitchContextualDataContainer(value);
}

void TargetViewModel::SetIsRandomSlideshow(bool value) {
    if (!SetProperty(isRandomSlideshow_, value, "isRandomSlideshow")) return;
    container_->SetIsRandomSlideshow(value);
}

void TargetViewModel::SetIsRecursiveSlideshow(bool value) {
    if (!SetProperty(isRecursiveSlideshow_, value, "isRecursiveSlideshow")) return;
    container_->SetIsRecursiveSlideshow(value);
}

void TargetViewModel::SetHasOverlayDescriptionEnabled(bool value) {
    if (!SetProperty(hasOverlayDescriptionEnabled_, value, "hasOverlayDescriptionEnabled")) return;
    container_->SetHasOverlayDescription(value);
    StartCacheRefresh(true);
}

void TargetViewModel::SetFillColor(const QColor& value) {
    // Equal means all four bytes equal: another alpha is a change.
    if (fillColor_.rgba() == value.rgba() && fillColor_.isValid() == value.isValid()) return;
    // Assigned and notified by hand because the test above replaces the comparison SetProperty
    // would make. Comparing rgba() disregards the colour model, and the isValid() part tells an
    // invalid QColor, which also reads as black, from a real black.
    fillColor_ = value;
    OnPropertyChanged("fillColor");
    container_->SetFillColor(value);
    StartCacheRefresh(true);
}

void TargetViewModel::SetCustomChangeTime(Platform::TimeSpan value) {
    if (!SetProperty(customChangeTime_, value, "customChangeTime")) return;
    // The container gets the time before any work starts, so a registration that reads the
    // settings does not meet the old one.
    container_->SetCustomChangeTime(value);
    StartSyncRegistration();
    // A slideshow at a chosen time of day follows the same time.
    if (isSlideshowOptionSelected_) StartSlideshowRegistration();
    InitializeNextRunLabel();
    StartPictureUpdate(false);
}

// Gives only the time within the day; whole days are dropped. A stored span of 30 hours reads as
// 06:00, and setting that back stores 6 hours.
QTime TargetViewModel::CustomChangeTimeOfDay() const { return TimeOfDay(customChangeTime_); }

void TargetViewModel::SetCustomChangeTimeOfDay(const QTime& value) {
    // An invalid QTime reports 0 ms since the start of the day, so without this test it would be
    // stored as midnight.
    if (!value.isValid()) return;
    SetCustomChangeTime(std::chrono::duration_cast<Platform::TimeSpan>(
        std::chrono::milliseconds(value.msecsSinceStartOfDay())));
}

void TargetViewModel::SetIsUpdating(bool value) {
    SetProperty(isUpdating_, value, "isUpdating");
    // Only the start recomputes the label here, which turns it into the in-progress text. When the
    // value returns to false, the label waits for another caller, such as the minute tick.
    if (value) InitializeNextRunLabel();
}

void TargetViewModel::SetIsHighContrastEnabled(bool value) {
    SetProperty(isHighContrastEnabled_, value, "isHighContrastEnabled");
    // Sets the preview flag without looking at the target, so callers must check for the lock
    // screen first, as Refresh() does.
    SetProperty(hasSystemPreview_, !isSystemOptionSelected_ && !value, "hasSystemPreview");
}

// --- refresh, labels, pause ---------------------------------------------------

void TargetViewModel::Refresh() {
    // Reads the container again and passes the values through the setters, most of which return
    // early when nothing changed. A stored value that differs from the field does start that
    // setter's background work.
    if (disposeBegun_) return;
    if (target_ == PersonalizationTarget::Lockscreen) SetIsChooseLoading(false);
    // Stays true while the setters below run; SetIsOnePictureOptionSelected() reads it to avoid
    // starting a picture update. It must be cleared again before this function ends.
    refreshing_ = true;
    SetProperty(isRoamingEnabled_, container_->IsRoamingEnabled(), "isRoamingEnabled");
    // Precedes the reads below, so that they all see the container after the switch.
    container_->SwitchContextualDataContainer(isRoamingEnabled_);
    if (target_ == PersonalizationTarget::Lockscreen)
        SetIsHighContrastEnabled(HighContrastStateAction ? HighContrastStateAction() : false);
    SetCustomChangeTime(container_->CustomChangeTime());
    // A stored option that the list lacks gives null, which the setter ignores, so the previous
    // selection stays. The constructor differs: there the selection stays null and counts as
    // System.
    SetSelectedSourceItem(SourceItemOf(container_->SelectedOption()));
    SetSelectedTimingItem(TimingItemOf(container_->SlideshowTimingOption()));
    SetSelectedPictureFitItem(PictureFitItemOf(container_->PictureFitOption()));
    SetSelectedChangeTimeItem(ChangeTimeItemOf(container_->ChangeTimeSelectedOption()));
    // The flags are set again because SetSelectedSourceItem() returns early for an unchanged item.
    // Flags that already match end at once, apart from System, which notifies again.
    const PictureSourceOption option = SelectedOptionKey();
    SetIsSystemOptionSelected(option == PictureSourceOption::System);
    SetIsPhotoOptionSelected(option == PictureSourceOption::Photo);
    SetIsOnePictureOptionSelected(IsOnePicture(option));
    SetIsSlideshowOptionSelected(option == PictureSourceOption::Slideshow);
    SetIsPictureOptionSelected(IsDaily(option));
    ApplyFlagRules(option, true);
    SetFillColor(container_->FillColor());
    refreshing_ = false;
    RefreshPauseButtonAction();
    InitializeNextRunLabel();
    // Needs the details flags from ApplyFlagRules() above to choose between the online and the
    // local picture.
    LoadPictureDetails(true);
    SetHasOverlayDescriptionEnabled(container_->HasOverlayDescription());
    if (container_->IsRandomSlideshow() != isRandomSlideshow_) {
        SetProperty(isRandomSlideshow_, container_->IsRandomSlideshow(), "isRandomSlideshow");
        container_->SetIsRandomSlideshow(isRandomSlideshow_);
    }
    if (container_->IsRecursiveSlideshow() != isRecursiveSlideshow_) {
        SetProperty(isRecursiveSlideshow_, container_->IsRecursiveSlideshow(), "isRecursiveSlideshow");
        container_->SetIsRecursiveSlideshow(isRecursiveSlideshow_);
    }
    StartAlbumInitialization();
    BaseNetworkViewModel::Refresh();
}

void TargetViewModel::InitializeNextRunLabel() {
    // An empty minutes value means that nothing is scheduled and leads to the default text. That
    // is the result for System, Photo and the single-picture sources, and while an update runs the
    // schedulers are not asked at all.
    NextChange next;
    const bool background = target_ == PersonalizationTarget::Background;
    if (isPictureOptionSelected_ && !isUpdating_) {
        const Tasks::Schedulers::PictureUpdateScheduler scheduler(OnlineSourceOf(SelectedOptionKey()));
        next.minutes = background ? scheduler.DeltaOfNextBackgroundChange() : scheduler.DeltaOfNextLockscreenChange();
    } else if (isSlideshowOptionSelected_ && !isUpdating_) {
        // Without a selected timing the code assumes one day, so the scheduler is asked rather
        // than the label claiming to wait for an event.
        const auto timing = selectedTimingItem_ ? selectedTimingItem_->Key() : SlideshowTimingOption::OneDay;
        if (timing == SlideshowTimingOption::UserPresent || timing == SlideshowTimingOption::Startup) {
            // Startup and UserPresent depend on something happening and not on a time, so there is
            // no delta to compute.
            next.eventDriven = true;
        } else {
            const Tasks::Schedulers::SlideshowUpdateScheduler scheduler;
            next.minutes =
                background ? scheduler.DeltaOfNextBackgroundChange() : scheduler.DeltaOfNextLockscreenChange();
        }
    }
    next.updating = isUpdating_;
    SetProperty(nextRunLabel_, NextRunText(next), "nextRunLabel");
}

// Works only on its argument, so it can be called for any combination of values. A running update
// takes precedence over an event-driven timing, as well as over any remaining time.
QString TargetViewModel::NextRunText(const NextChange& next) {
    if (next.eventDriven && !next.updating) return Text("NextRunLabel_WhenEventDetected");
    // Never (nothing scheduled) and a delta that is not a number read as no change at all.
    const bool scheduled =
        next.minutes && std::isfinite(*next.minutes) && !Tasks::Schedulers::IsNever(*next.minutes);
    const char* key = scheduled ? "NextRunLabel_Imminent" : "NextRunLabel_Default";
    // Halves round to the even number: 90 minutes are 1.5 and give 2 hours, while 30 minutes are
    // 0.5 and give 0. The -1 for an unscheduled change falls below 1 as well, where key then holds
    // the default text and not the imminent one. An overdue, negative delta reads as imminent.
    const double hours = scheduled ? Core::RoundHalfToEven(*next.minutes / 60.0) : -1.0;
    if (next.updating) return Text("NextRunLabel_RefreshInProgress");
    if (hours < 1.0) return Text(key);
    if (hours == 1.0) return Text("NextRunLabel_Imminent");
    // Hours are used up to 47. From 48 on the text counts days, so the day form starts at 2 and
    // never has to say one day.
    if (hours < 48.0) return LocalizedStrings::Get(QStringLiteral("NextRunLabel_InHours"), QVariantList{hours});
    // 2232 hours are 93 days, or three months of 31 days. 2231 hours still read as 93 days, and
    // 2232 hours give 3 months, the smallest month count this text can show.
    if (hours < 2232.0)
        return LocalizedStrings::Get(QStringLiteral("NextRunLabel_InDays"),
                                     QVariantList{Core::RoundHalfToEven(hours / 24.0)});
    return LocalizedStrings::Get(QStringLiteral("NextRunLabel_InMonths"),
                                 QVariantList{Core::RoundHalfToEven(hours / 24.0 / 31.0)});
}

void TargetViewModel::RefreshPauseButtonAction() {
    // While a pause is running the button offers to end it; otherwise it offers a pause of one
    // week.
    RefreshPauseButtonAction(Data::Extensions::IsPauseRunning(container_->DelayUpdateExpireDate())
                                 ? PauseDelayOption::Resume
                                 : PauseDelayOption::OneWeek);
}

// string keys: PauseForTwoDays/Text, PauseForThreeDays/Text, PauseForFourDays/Text, PauseForFiveDays/Text
// string keys: PauseForSixDays/Text, PauseForOneWeek/Text, PauseForTwoWeeks/Text, PauseForThreeWeeks/Text
// string keys: PauseForOneMonth/Text, PauseForTwoMonths/Text, PauseForThreeMonths/Text
// string keys: PauseForMoreTwoDays/Text, PauseForMoreThreeDays/Text, PauseForMoreFourDays/Text
// string keys: PauseForMoreFiveDays/Text, PauseForMoreSixDays/Text, PauseForMoreOneWeek/Text
// string keys: PauseForMoreTwoWeeks/Text, PauseForMoreThreeWeeks/Text, PauseForMoreOneMonth/Text
// string keys: PauseForMoreTwoMonths/Text, PauseForMoreThreeMonths/Text
QString TargetViewModel::PauseOptionText(int option) {
    const auto value = static_cast<PauseDelayOption>(option);
    if (value == PauseDelayOption::Resume) return Text("PauseResume/Text");
    // The key is built from the enumerator's name: TwoWeeks gives PauseForTwoWeeks/Text. Renaming
    // an enumerator therefore also requires renaming its string. Resume has no PauseFor prefix and
    // is handled above.
    const QString key = QStringLiteral("PauseFor%1/Text").arg(Platform::EnumName(value));
    return LocalizedStrings::Get(key);
}

void TargetViewModel::RefreshPauseButtonAction(PauseDelayOption option) {
    // None has no action of its own and becomes OneWeek before the text and the parameter are set,
    // so the two always describe the same choice.
    if (option == PauseDelayOption::None) option = PauseDelayOption::OneWeek;
    SetProperty(pauseButtonContent_, PauseOptionText(static_cast<int>(option)), "pauseButtonContent");
    SetProperty(pauseButtonParameter_, option, "pauseButtonParameter");
    SetProperty(isPauseActionAvailable_, option != PauseDelayOption::Resume, "isPauseActionAvailable");
}

// --- picture details and settings events ---------------------------------------

void TargetViewModel::SetPictureDetails(const QString& copyright, const QUrl& link, const QString& fileName,
                                        const QUrl& path, bool notify) {
    // All four values are replaced together, so details of the former picture do not linger: going
    // from an online to a local picture empties the link.
    Assign(dailyCopyright_, copyright, "dailyCopyright", notify);
    Assign(dailyCopyrightLink_, link, "dailyCopyrightLink", notify);
    Assign(localFileName_, fileName, "localFileName", notify);
    Assign(localFilePath_, path, "localFilePath", notify);
}

void TargetViewModel::ShowPicture(const std::shared_ptr<IPicture>& picture, bool local, bool notify) {
    // Without a picture the details already on show stay. Otherwise an online picture brings a
    // link and an empty file name, and a local one brings a file name and an empty link.
    if (!picture) return;
    if (local)
        SetPictureDetails(picture->FormattedDescription(), QUrl(), picture->LocalFileName(), picture->LocalFilePath(),
                          notify);
    else
        SetPictureDetails(picture->FormattedDescription(), picture->DescriptionLink(), QString(),
                          picture->LocalFilePath(), notify);
}

void TargetViewModel::LoadPictureDetails(bool notify) {
    // At most one of these two lines has an effect, because both flags derive from the same source
    // option.
    if (arePictureDetailsAvailable_) ShowPicture(container_->CurrentImage(), false, notify);
    if (areLocalPictureDetailsAvailable_) ShowPicture(container_->CurrentLocalImage(), true, notify);
}

void TargetViewModel::OnPictureChanging(const Data::Pictures::PictureChangingEventArgs& args) {
    // May run on the thread that raises the event, so it reads only target_, which the constructor
    // sets, and leaves the changing flags to the posted call.
    if (args.Target != target_ || !args.Picture) return;
    // Decided on the GUI thread, with the event's own copy: the flags are the GUI thread's.
    QPointer<TargetViewModel> self(this);
    // The shared pointer is copied because args is only a reference, while the posted call runs
    // later and needs the picture alive.
    auto picture = args.Picture;
    // Posted to the application object and not to this one, so that self is tested on the GUI
    // thread when the call runs. If the view model is gone by then, the call does nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, picture] {
            if (!self || self->disposeBegun_) return;
            const PictureType type = picture->PictureType();
            // Shows the picture only if it belongs to the current source. A Bing picture that
            // arrives after a switch to Photo fails both the flag and the mode test, so the
            // details stay, although the label is still recomputed.
            const bool shows =
                (type == PictureType::Bing &&
                 (self->isPictureOptionSelected_ || self->isOnePictureOptionSelected_) &&
                 self->previewMode_ == SystemPreviewMode::Bing) ||
                (type == PictureType::WindowsSpotlight && self->previewMode_ == SystemPreviewMode::WindowsSpotlight) ||
                (type == PictureType::Local && (self->isPhotoOptionSelected_ || self->isSlideshowOptionSelected_) &&
                 self->previewMode_ == SystemPreviewMode::CustomPhoto);
            if (shows) self->ShowPicture(picture, type == PictureType::Local, true);
            // A change made elsewhere (a background run) moves the next one.
            self->InitializeNextRunLabel();
        },
        Qt::QueuedConnection);
}

void TargetViewModel::OnPicturePreviewChanging() {
    // The subscription drops the event's arguments, target included, so an event for the other
    // target also leads here. That is why the picture is read from this target's own container and
    // not taken from the event.
    QPointer<TargetViewModel> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
            if (!self || self->disposeBegun_) return;
            if (self->isPictureOptionSelected_ || self->isOnePictureOptionSelected_)
                self->ShowPicture(self->container_->CurrentImage(), false, true);
            else if (self->isPhotoOptionSelected_ || self->isSlideshowOptionSelected_)
                self->ShowPicture(self->container_->CurrentLocalImage(), true, true);
            self->InitializeNextRunLabel();
        },
        Qt::QueuedConnection);
}

// --- disposal -------------------------------------------------------------------

void TargetViewModel::Dispose() {
    if (disposed_ || disposeBegun_) return;
    // Set before anything is torn down: calls already queued for the GUI thread test it and
    // return, as do Refresh() and the minute tick.
    disposeBegun_ = true;
    BaseNetworkViewModel::Dispose();
    pictureChanging_.Reset();
    previewChanging_.Reset();
    nextRunClock_.stop();
    // A running picture update or cache refresh ends before the lock goes.
    auto lock = updateLock_;
    // The wait for the lock can outlast the view model, so the completion callback reaches it
    // through a guarded pointer.
    QPointer<TargetViewModel> self(this);
    // The lock is a parameter and not a capture. Parameters are copied into the coroutine's frame,
    // whereas captures live in the lambda object, which is destroyed when Dispose() returns,
    // possibly while the coroutine is still waiting.
    auto drain = [](std::shared_ptr<Helpers::AsyncLock> lock) -> QCoro::Task<> {
        // Taking the lock succeeds only after its current holder lets go. The hold has no other
        // use and ends with the coroutine, after which the callback sets disposed_.
        auto hold = co_await lock->LockAsync();
    };
    Core::Threading::FireAndForget(drain(lock), ExceptionCode::PZH001, QStringLiteral("TargetViewModel.Dispose"),
                                   [self] {
                                       if (self) self->disposed_ = true;
                                   },
                                   lock);
}

void TargetViewModel::SendTelemetryData() { container_->SendTelemetryData(); }

// --- the work the setters start ---------------------------------------------------

void TargetViewModel::StartSyncRegistration() {
    Pages::StartDailySyncRegistration(QStringLiteral("TargetViewModel.SyncRegistration"));
}

void TargetViewModel::StartSlideshowRegistration() {
    // InitializeAsync() is a member coroutine that works on this object after the present function
    // has returned. The shared pointer is therefore handed to FireAndForget as well as being held
    // locally.
    auto task = std::make_shared<Tasks::Internal::SlideshowBackgroundTask>(
        std::make_unique<Tasks::Schedulers::SlideshowUpdateScheduler>());
    Core::Threading::FireAndForget(task->InitializeAsync(), ExceptionCode::BTB001,
                                   QStringLiteral("TargetViewModel.SlideshowRegistration"), {}, task);
}

void TargetViewModel::StartPictureUpdate(bool force) {
    // Returns without waiting for the update to finish, so a setter that calls this must have
    // stored its value beforehand.
    Core::Threading::FireAndForget(PictureUpdateAction(force), ExceptionCode::PZH001,
                                   QStringLiteral("TargetViewModel.PictureUpdate"));
}

void TargetViewModel::StartSlideshowUpdate(bool force) {
    Core::Threading::FireAndForget(SlideshowUpdateAction(force), ExceptionCode::PZH001,
                                   QStringLiteral("TargetViewModel.SlideshowUpdate"));
}

void TargetViewModel::StartCacheRefresh(bool force) {
    // Changes to the overlay description and the fill colour pass true for force; a new picture
    // fit or a newly selected local source passes false.
    Core::Threading::FireAndForget(UpdateLocalCacheAfterLocalPictureOptionsChange(force), ExceptionCode::PZH001,
                                   QStringLiteral("TargetViewModel.CacheRefresh"));
}

void TargetViewModel::StartCacheClean(bool local) {
    Core::Threading::FireAndForget(CleanCache(container_, local), ExceptionCode::PZH001,
                                   QStringLiteral("TargetViewModel.CleanCache"));
}

void TargetViewModel::StartAlbumInitialization() {
    // Started by the constructor, by each Refresh() and when the slideshow is selected, so the
    // album work has to cope with being run repeatedly.
    Core::Threading::FireAndForget(InitializeAlbumSources(), ExceptionCode::BTB001,
                                   QStringLiteral("TargetViewModel.Album"));
}

} // namespace Quorvel::BrightmereApp::ViewModels
