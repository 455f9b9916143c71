/*
 * Checks a target page's model against the settings containers, with the work its setters start
 * replaced by a list of step names. A typical test fills a container, builds a RecordingViewModel,
 * acts on it and compares its getters, the stored values and the recorded steps. The model reads
 * the settings when it is built, so they have to be filled first; later changes in the store reach
 * it through Refresh or an announced picture. The containers, the clock and the high contrast hook
 * are shared beyond a single model, so tests that replace the latter two put them back.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <thread>

#include "app/pages/target/TargetViewModel.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/WindowsFile.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "data/Startup.h"
#include "imaging/Startup.h"
#include "imaging/pictures/LocalPicture.h"
#include "platform/Clock.h"
#include "platform/WaitFor.h"
#include "platform/Storage/StorageItems.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/GnomeDesktop.h"
#include "tests/support/KeptValue.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using Data::Enums::PauseDelayOption;
using Data::Enums::PersonalizationTarget;
using Data::Enums::SlideshowTimingOption;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Enums::SystemPreviewMode;
using ViewModels::TargetViewModel;

namespace {

// Expected texts come from the same string lookup by key, so the tests compare which label is
// shown and do not depend on its wording.
QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QString::fromLatin1(key)); }

// A target view model that records the work its setters start instead of doing it.
class RecordingViewModel : public TargetViewModel {
public:
    explicit RecordingViewModel(PersonalizationTarget target) : TargetViewModel(target) {}
    // Steps in the order they were started. Comparing the whole list therefore also checks order
    // and repeats, while a contains() check proves no more than presence.
    QStringList started;

protected:
    // Work started inside the base constructor would not land here: during that time a virtual
    // call still resolves to TargetViewModel's own version. The list records what happens once the
    // object is complete.
    void StartSyncRegistration() override { started << QStringLiteral("sync registration"); }
    void StartSlideshowRegistration() override { started << QStringLiteral("slideshow registration"); }
    // The flag is left out of the recorded name, so a test cannot tell a call with true from one
    // with false.
    void StartPictureUpdate(bool) override { started << QStringLiteral("picture update"); }
    void StartSlideshowUpdate(bool) override { started << QStringLiteral("slideshow update"); }
    // The one step whose flag is recorded, because a changed fill colour has to rebuild the
    // overlay too while a changed fit does not.
    void StartCacheRefresh(bool overlay) override {
        started << (overlay ? QStringLiteral("cache refresh with overlay") : QStringLiteral("cache refresh"));
    }
    void StartCacheClean(bool) override { started << QStringLiteral("cache clean"); }
    void StartAlbumInitialization() override { started << QStringLiteral("album"); }
};

class TargetViewModelTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        Data::Startup::Initialize();
        Imaging::Startup::Initialize();
    }
    // Any target other than Lockscreen gets the background container. The pointer is borrowed: the
    // tests write through it and do not delete it.
    static Data::Containers::ITargetSettingsContainer* Container(PersonalizationTarget target) {
        if (target == PersonalizationTarget::Lockscreen) return Data::Settings::LockscreenSettingsContainer();
        return Data::Settings::BackgroundSettingsContainer();
    }
};

TEST_F(TargetViewModelTest, StoredOptionsGiveTheFlagsPreviewAndPauseOfBothTargets) {
    struct Row {
        PictureSourceOption source;
        PictureFitOption fit;
        SystemPreviewMode preview;
        // Pausing is offered for Bing, WindowsSpotlight and Slideshow. Picture details belong to
        // the four Bing and Spotlight sources, local details to Photo and Slideshow. A fill colour
        // is needed for Fit and Center, which can leave part of the screen uncovered, but not when
        // the source is System.
        bool pauseFeature, pictureDetails, localDetails, needFill, systemPreview;
    };
    using S = PictureSourceOption;
    using F = PictureFitOption;
    using P = SystemPreviewMode;
    const Row rows[] = {
        {S::System, F::Fit, P::None, false, false, false, false, false},
        {S::Photo, F::Fill, P::CustomPhoto, false, false, true, false, true},
        {S::Photo, F::Center, P::CustomPhoto, false, false, true, true, true},
        {S::Bing, F::Fit, P::Bing, true, true, false, true, true},
        {S::WindowsSpotlight, F::Stretch, P::WindowsSpotlight, true, true, false, false, true},
        {S::OneBing, F::Center, P::Bing, false, true, false, true, true},
        {S::OneWindowsSpotlight, F::Fill, P::WindowsSpotlight, false, true, false, false, true},
        {S::Slideshow, F::Fit, P::CustomPhoto, true, false, true, true, true},
        // A stored fit the list does not offer leaves the selection empty: no fill colour.
        {S::Slideshow, F::Tile, P::CustomPhoto, true, false, true, false, true},
    };
    for (const auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << int(target) << " source " << int(row.source) << " fit " << int(row.fit));
            // Both options are stored before the model is built, since this test checks what
            // construction alone makes of them and calls no setter or Refresh.
            Container(target)->SetSelectedOption(row.source);
            Container(target)->SetPictureFitOption(row.fit);
            RecordingViewModel vm(target);
            EXPECT_EQ(vm.PreviewMode(), row.preview);
            EXPECT_EQ(vm.IsPauseFeatureAvailable(), row.pauseFeature);
            EXPECT_EQ(vm.ArePictureDetailsAvailable(), row.pictureDetails);
            EXPECT_EQ(vm.AreLocalPictureDetailsAvailable(), row.localDetails);
            EXPECT_EQ(vm.NeedFillColor(), row.needFill);
            // Worked out from the source instead of having a column: true for the two daily
            // sources, false for OneBing and OneWindowsSpotlight.
            EXPECT_EQ(vm.IsNotLimitedConnectionRequired(), row.source == S::Bing || row.source == S::WindowsSpotlight);
            EXPECT_EQ(vm.IsDailyWinSpotlightSourceSelected(), row.source == S::WindowsSpotlight);
            // The systemPreview column is checked for the lock screen only; for the desktop no
            // value is expected here.
            if (target == PersonalizationTarget::Lockscreen) {
                EXPECT_EQ(vm.HasSystemPreview(), row.systemPreview);
            }
            // Nothing is paused: the pause button offers a week.
            EXPECT_EQ(vm.PauseButtonParameter(), PauseDelayOption::OneWeek);
            EXPECT_EQ(vm.PauseButtonContent(), Text("PauseForOneWeek/Text"));
            EXPECT_TRUE(vm.IsPauseActionAvailable());
        }
    }
}

TEST_F(TargetViewModelTest, NextChangeTexts) {
    using Next = TargetViewModel::NextChange;
    const auto inHours = [](int n) {
        return Core::Resources::LocalizedStrings::Get(QStringLiteral("NextRunLabel_InHours"), QVariantList{double(n)});
    };
    const auto inDays = [](int n) {
        return Core::Resources::LocalizedStrings::Get(QStringLiteral("NextRunLabel_InDays"), QVariantList{double(n)});
    };
    const auto inMonths = [](int n) {
        return Core::Resources::LocalizedStrings::Get(QStringLiteral("NextRunLabel_InMonths"), QVariantList{double(n)});
    };
    // The members are the minutes until the change, whether an event brings it, and whether an
    // update is running. Minutes become hours by dividing by 60, and 60 minutes still reads as
    // imminent. 47 hours stay hours, 48 hours become 2 days, and 2232 hours, which are 93 days,
    // read as 3 months. Never, infinity and NaN must be caught before this arithmetic. The last
    // row shows that a running update is named even when the time is Never.
    const struct {
        Next next;
        QString text;
    } rows[] = {
        {{90.0, false, false}, inHours(2)},                // 1.5 h rounds to even: 2
        {{150.0, false, false}, inHours(2)},               // 2.5 h rounds to even: 2
        {{30.0, false, false}, Text("NextRunLabel_Imminent")},
        {{60.0, false, false}, Text("NextRunLabel_Imminent")},
        {{47 * 60.0, false, false}, inHours(47)},
        {{48 * 60.0, false, false}, inDays(2)},
        {{2232 * 60.0, false, false}, inMonths(3)},
        {{std::nullopt, true, false}, Text("NextRunLabel_WhenEventDetected")},
        {{std::nullopt, false, true}, Text("NextRunLabel_RefreshInProgress")},
        {{std::nullopt, false, false}, Text("NextRunLabel_Default")},
        // A change that never comes is no time, never a number of months.
        {{Tasks::Schedulers::Never, false, false}, Text("NextRunLabel_Default")},
        {{std::numeric_limits<double>::infinity(), false, false}, Text("NextRunLabel_Default")},
        {{std::numeric_limits<double>::quiet_NaN(), false, false}, Text("NextRunLabel_Default")},
        {{Tasks::Schedulers::Never, false, true}, Text("NextRunLabel_RefreshInProgress")},
    };
    for (const auto& row : rows) EXPECT_EQ(TargetViewModel::NextRunText(row.next), row.text);
}

// A picture changed elsewhere (a background run) moves the next change, and
// the page's text follows it: "in a moment" does not stay once it came.
TEST_F(TargetViewModelTest, TheNextChangeTextFollowsAChangeMadeElsewhere) {
    // Declared before the model so that it is in place when the model is built and is destroyed
    // after it.
    const Brightmere::Test::GnomeDesktop desktop; // a desktop that shows its background
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    settings->SetSlideshowTimingOption(SlideshowTimingOption::ThreeHours);
    RecordingViewModel vm(PersonalizationTarget::Background);
    // No picture of the slideshow yet: it changes at once.
    ASSERT_EQ(vm.NextRunLabel(), Text("NextRunLabel_Imminent"));

    const QString path = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/harbour.jpg");
    // The temporary QFile creates an empty file and closes it at the end of the statement. No
    // image data is written; the picture gets its size of 320 by 180 as an argument below.
    QFile(path).open(QIODevice::WriteOnly);
    auto file = std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path));
    auto picture =
        std::make_shared<Imaging::Pictures::LocalPicture>(file, QSizeF(320, 180), PersonalizationTarget::Background);
    // Stored first and announced second, so that whatever the announcement makes the model read
    // again already holds the new picture.
    settings->SetCurrentLocalImage(picture);
    // The event is raised on a worker, as a background run would do it. Joining at once keeps the
    // variables captured by reference alive for the thread, but it does not mean the model has
    // reacted yet.
    std::thread([&] { Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, picture); })
        .join();
    const QString inThreeHours =
        Core::Resources::LocalizedStrings::Get(QStringLiteral("NextRunLabel_InHours"), QVariantList{3.0});
    // The model takes the change on the GUI thread, so the test has to wait for it. Slightly less
    // than 180 minutes of the three hours are left by then, for example 179.9 / 60 = 2.998, which
    // rounds to 3.
    EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return vm.NextRunLabel() == inThreeHours; }))
        << vm.NextRunLabel().toStdString();
}

TEST_F(TargetViewModelTest, TheLabelFollowsTheChosenSourceAndTiming) {
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Photo);
    RecordingViewModel vm(PersonalizationTarget::Background);
    EXPECT_EQ(vm.NextRunLabel(), Text("NextRunLabel_Default"));

    // The setters take list items, not enum values, so the item has to be looked up in this
    // model's own list first.
    vm.SetSelectedSourceItem(vm.SourceItemOf(PictureSourceOption::Slideshow));
    vm.SetSelectedTimingItem(vm.TimingItemOf(SlideshowTimingOption::UserPresent));
    EXPECT_FALSE(vm.IsTimeForChangeSchedule());
    EXPECT_EQ(vm.NextRunLabel(), Text("NextRunLabel_WhenEventDetected"));
    vm.SetSelectedTimingItem(vm.TimingItemOf(SlideshowTimingOption::SpecificTime));
    // The label is not compared at this point, because the time left until a time of day depends
    // on when the test runs.
    EXPECT_TRUE(vm.IsTimeForChangeSchedule());
    vm.SetIsUpdating(true);
    // The running update outranks the schedule: SpecificTime is still selected, yet the label no
    // longer speaks of the next change.
    EXPECT_EQ(vm.NextRunLabel(), Text("NextRunLabel_RefreshInProgress"));
}

// Refresh takes what another process changed meanwhile through the setters,
// and nothing more: a refresh that finds nothing new starts nothing.
TEST_F(TargetViewModelTest, RefreshTakesWhatChangedMeanwhileAndOnlyThat) {
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Photo);
    settings->SetPictureFitOption(PictureFitOption::Fill);
    RecordingViewModel vm(PersonalizationTarget::Background);
    vm.started.clear();
    vm.Refresh();
    // Loading the album is the exception to "nothing": Refresh starts it even though the source is
    // Photo and no setting has changed.
    EXPECT_EQ(vm.started, QStringList{QStringLiteral("album")}) << "nothing changed, nothing to do";

    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    settings->SetSlideshowTimingOption(SlideshowTimingOption::SpecificTime);
    settings->SetPictureFitOption(PictureFitOption::Center);
    settings->SetFillColor(QColor(10, 20, 30));
    // Storing the opposite of what the model holds guarantees a difference, whatever the default
    // is.
    settings->SetIsRandomSlideshow(!vm.IsRandomSlideshow());
    // Attached after the store was changed and before Refresh, so the single signal expected below
    // has to come from Refresh taking the new source.
    QSignalSpy source(&vm, &TargetViewModel::selectedSourceItemChanged);
    vm.started.clear();
    vm.Refresh();
    EXPECT_EQ(source.count(), 1);
    EXPECT_TRUE(vm.IsSlideshowOptionSelected());
    EXPECT_FALSE(vm.IsPhotoOptionSelected());
    EXPECT_TRUE(vm.IsPauseFeatureAvailable());
    EXPECT_TRUE(vm.IsTimeForChangeSchedule());
    EXPECT_TRUE(vm.NeedFillColor());
    EXPECT_EQ(vm.FillColor(), QColor(10, 20, 30));
    EXPECT_EQ(vm.IsRandomSlideshow(), settings->IsRandomSlideshow());
    EXPECT_EQ(vm.PreviewMode(), SystemPreviewMode::CustomPhoto);
    // Several settings changed at once and each may start work of its own, so only the presence of
    // these steps is checked, not their order or number.
    for (const char* step : {"slideshow update", "slideshow registration", "cache refresh", "cache clean"})
        EXPECT_TRUE(vm.started.contains(QLatin1String(step))) << step;

    // A daily source changing at a new picture: the slideshow's time of day
    // stored meanwhile does not bring the time picker.
    settings->SetSelectedOption(PictureSourceOption::Bing);
    settings->SetChangeTimeSelectedOption(Data::Enums::PictureChangeTimingOption::Automatic);
    settings->SetSlideshowTimingOption(SlideshowTimingOption::OneHour);
    // This first Refresh brings the model to Bing with OneHour. SpecificTime was stored earlier in
    // this test, so without the detour the next Refresh would find no new slideshow timing and the
    // check would prove nothing.
    vm.Refresh();
    settings->SetSlideshowTimingOption(SlideshowTimingOption::SpecificTime);
    vm.Refresh();
    EXPECT_TRUE(vm.IsPictureOptionSelected());
    // The slideshow's timing counts only while a slideshow is selected. For Bing the daily
    // source's own option decides, and that is Automatic.
    EXPECT_FALSE(vm.IsTimeForChangeSchedule());
}

// Refresh also re-reads what the page shows of the current picture and of
// the text switch, the time of day and the folders' depth; the lock screen's
// model forgets a choice it was loading and reads high contrast again.
TEST_F(TargetViewModelTest, RefreshReadsThePicturesDetailsAndTheLockScreensOwnState) {
    for (const auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        SCOPED_TRACE(int(target));
        auto* settings = Container(target);
        settings->SetSelectedOption(PictureSourceOption::Slideshow);
        // Captured by reference in the hook, so later assignments change what the model reads
        // without installing the hook again.
        bool highContrast = false;
        // The hook is static and outlives this loop pass, while the lambda put into it refers to a
        // local variable. The guard is declared after highContrast and before the model, so it
        // goes after the model and before the variable.
        Brightmere::Test::KeptValue kept(TargetViewModel::HighContrastStateAction);
        TargetViewModel::HighContrastStateAction = [&highContrast] { return highContrast; };
        RecordingViewModel vm(target);
        ASSERT_TRUE(vm.LocalFileName().isEmpty());

        // Meanwhile a slideshow step of the task shows a picture, and the
        // other settings change elsewhere.
        const QString path = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/quay.jpg");
        QFile(path).open(QIODevice::WriteOnly);
        auto file = std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path));
        auto local = std::make_shared<Imaging::Pictures::LocalPicture>(file, QSizeF(320, 180), target);
        // Written to the store without raising a picture event, so Refresh is the only way for the
        // model to learn of it.
        settings->SetCurrentLocalImage(local);
        settings->SetHasOverlayDescription(!vm.HasOverlayDescriptionEnabled());
        settings->SetIsRecursiveSlideshow(!vm.IsRecursiveSlideshow());
        const Platform::TimeSpan time = std::chrono::hours(7) + std::chrono::minutes(45);
        settings->SetCustomChangeTime(time);
        // Makes the model look as if it were still loading a choice; Refresh is expected to clear
        // this for one target and to leave it for the other.
        vm.SetIsChooseLoading(true);
        highContrast = true;
        QSignalSpy fileName(&vm, &TargetViewModel::localFileNameChanged);

        vm.Refresh();
        EXPECT_EQ(fileName.count(), 1);
        EXPECT_EQ(vm.LocalFileName(), local->LocalFileName());
        EXPECT_EQ(vm.DailyCopyright(), local->FormattedDescription());
        EXPECT_TRUE(vm.DailyCopyrightLink().isEmpty());
        EXPECT_FALSE(vm.LocalFilePath().isEmpty());
        EXPECT_EQ(vm.HasOverlayDescriptionEnabled(), settings->HasOverlayDescription());
        EXPECT_EQ(vm.IsRecursiveSlideshow(), settings->IsRecursiveSlideshow());
        EXPECT_EQ(vm.CustomChangeTime(), time);
        const bool lockscreen = target == PersonalizationTarget::Lockscreen;
        // Only the lock screen's model lets go of a choice it was loading.
        EXPECT_EQ(vm.IsChooseLoading(), !lockscreen);
        if (lockscreen) {
            EXPECT_TRUE(vm.IsHighContrastEnabled());
            // The source is Slideshow, which otherwise has a preview on the lock screen, so it is
            // high contrast alone that takes it away here.
            EXPECT_FALSE(vm.HasSystemPreview());
            highContrast = false;
            // High contrast raises no signal in this test; the model notices that it is off again
            // when Refresh asks the hook.
            vm.Refresh();
            EXPECT_FALSE(vm.IsHighContrastEnabled());
            EXPECT_TRUE(vm.HasSystemPreview());
            // The desktop's own source shows no preview, whatever the contrast.
            settings->SetSelectedOption(PictureSourceOption::System);
            // High contrast is off at this point, so the missing preview now comes from the source
            // alone.
            vm.Refresh();
            EXPECT_FALSE(vm.HasSystemPreview());
        } else {
            EXPECT_FALSE(vm.IsHighContrastEnabled()) << "the desktop's model reads no contrast";
        }
    }
}

TEST_F(TargetViewModelTest, APauseEndingLaterOffersResume) {
    auto* settings = Container(PersonalizationTarget::Lockscreen);
    // An end that lies ahead is what makes a pause running; no separate flag is stored.
    settings->SetDelayUpdateExpireDate(QDateTime::currentDateTimeUtc().addDays(3));
    RecordingViewModel paused(PersonalizationTarget::Lockscreen);
    EXPECT_EQ(paused.PauseButtonParameter(), PauseDelayOption::Resume);
    EXPECT_EQ(paused.PauseButtonContent(), Text("PauseResume/Text"));
    EXPECT_FALSE(paused.IsPauseActionAvailable());

    // An end 60 seconds ago is still stored but counts as no pause, so the button offers a new one
    // without the date having been cleared.
    settings->SetDelayUpdateExpireDate(QDateTime::currentDateTimeUtc().addSecs(-60));
    // A second model is needed because the first one read the earlier date when it was built.
    RecordingViewModel ended(PersonalizationTarget::Lockscreen);
    EXPECT_EQ(ended.PauseButtonParameter(), PauseDelayOption::OneWeek);
    ended.RefreshPauseButtonAction(PauseDelayOption::MoreOneMonth);
    EXPECT_EQ(ended.PauseButtonContent(), Text("PauseForMoreOneMonth/Text"));
    // Two empty strings would also compare equal in the check above, so an empty label is ruled
    // out separately.
    EXPECT_FALSE(ended.PauseButtonContent().isEmpty());
}

TEST_F(TargetViewModelTest, AnnouncedPicturesReachTheModelOnTheGuiThreadForItsOwnTargetOnly) {
    Container(PersonalizationTarget::Background)->SetSelectedOption(PictureSourceOption::Photo);
    RecordingViewModel vm(PersonalizationTarget::Background);
    const QString path = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/harbour.jpg");
    QFile(path).open(QIODevice::WriteOnly);
    auto file = std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path));
    auto picture =
        std::make_shared<Imaging::Pictures::LocalPicture>(file, QSizeF(320, 180), PersonalizationTarget::Background);

    QSignalSpy fileName(&vm, &TargetViewModel::localFileNameChanged);
    // The lock screen's picture is not this model's; the desktop's is, raised on a worker.
    std::thread([&] {
        // Both events carry the same picture, so the target passed along with it is what the model
        // has to go by.
        Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Lockscreen, picture);
        Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, picture);
    }).join();
    // join() runs no event loop on this thread. A change seen already here would have been made on
    // the worker, where the page's bindings must not be touched.
    EXPECT_EQ(fileName.count(), 0) << "properties change on the GUI thread only";
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return fileName.count() == 1; }));
    EXPECT_EQ(vm.LocalFileName(), picture->LocalFileName());
    EXPECT_TRUE(vm.DailyCopyrightLink().isEmpty());

    vm.Dispose();
    // Dispose has to bear a second call.
    vm.Dispose();
    Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, picture);
    // Gives an announcement that was queued in spite of Dispose the chance to arrive before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(fileName.count(), 1);
}

TEST_F(TargetViewModelTest, ASameSelectionStartsNothingAndNullIsRefused) {
    Container(PersonalizationTarget::Background)->SetSelectedOption(PictureSourceOption::Bing);
    RecordingViewModel vm(PersonalizationTarget::Background);
    vm.started.clear();
    vm.SetSelectedSourceItem(vm.SourceItemOf(PictureSourceOption::Bing));
    // A null item must leave the selection alone: the check below reads Key() through the selected
    // item, and the store would have no option to keep.
    vm.SetSelectedSourceItem(nullptr);
    vm.SetSelectedPictureFitItem(nullptr);
    EXPECT_TRUE(vm.started.isEmpty()) << vm.started.join(", ").toStdString();
    EXPECT_EQ(vm.SelectedSourceItem()->Key(), PictureSourceOption::Bing);
}

TEST_F(TargetViewModelTest, PausesStoreTheirEndAndResumeAppliesAgain) {
    auto clock = std::make_shared<Platform::ManualClock>(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    // Replaces the clock for the whole process, so "now" is exactly 1 March 2026, 10:00 in the
    // rows below. It is put back at the end of the test.
    Platform::Clock::Set(clock);
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Bing);
    RecordingViewModel vm(PersonalizationTarget::Background);
    // A missing end becomes an invalid QDateTime, the same value the rows use for "none".
    const auto until = [&] { return settings->DelayUpdateExpireDate().value_or(QDateTime()).toLocalTime(); };

    const struct {
        // Either the option's name as a string or its value as an int; the command has to accept
        // both.
        QVariant parameter;
        QDateTime before; // the stored end before the press; invalid: none
        QDateTime after;  // invalid: none stored
    } rows[] = {
        {QStringLiteral("TwoWeeks"), {}, QDateTime(QDate(2026, 3, 15), QTime(10, 0))},
        {QVariant::fromValue(int(PauseDelayOption::MoreOneWeek)), QDateTime(QDate(2026, 3, 15), QTime(10, 0)),
         QDateTime(QDate(2026, 3, 22), QTime(10, 0))},
        // A month more of a pause ending on a month's last day ends on the next one's.
        {QStringLiteral("MoreOneMonth"), QDateTime(QDate(2026, 3, 31), QTime(10, 0)),
         QDateTime(QDate(2026, 4, 30), QTime(10, 0))},
        // An extension without a running pause (none, or one that ended
        // while the menu was open) pauses from now.
        {QStringLiteral("MoreTwoDays"), {}, QDateTime(QDate(2026, 3, 3), QTime(10, 0))},
        {QStringLiteral("MoreOneWeek"), QDateTime(QDate(2026, 2, 20), QTime(10, 0)),
         QDateTime(QDate(2026, 3, 8), QTime(10, 0))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.parameter.toString().toStdString());
        // Written behind the model's back and without a Refresh, so the command has to read the
        // stored end at the moment it is pressed. With 15 March stored, a week more gives 22
        // March; counted from now it would give 8 March. With 20 February stored the pause is
        // already over, so there the result is 8 March.
        settings->SetDelayUpdateExpireDate(row.before.isValid() ? std::optional(row.before) : std::nullopt);
        vm.PauseButtonCommand()->Execute(row.parameter);
        EXPECT_EQ(until(), row.after);
        EXPECT_EQ(vm.PauseButtonParameter(), PauseDelayOption::Resume);
    }

    // Names that are no option, and nothing at all, change nothing.
    settings->SetDelayUpdateExpireDate(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    // An empty variant, an unknown name and a number outside the enum must be turned away before
    // anything is stored. Casting the number unchecked would yield an option that does not exist.
    for (const QVariant& nothing : {QVariant(), QVariant(QStringLiteral("Fortnight")), QVariant(12345)})
        vm.PauseButtonCommandAction(nothing);
    EXPECT_EQ(until(), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));

    vm.started.clear();
    vm.PauseButtonCommandAction(QStringLiteral("Resume"));
    // Resuming removes the stored end instead of setting it to now, and then starts the update
    // that the pause had held back.
    EXPECT_FALSE(settings->DelayUpdateExpireDate().has_value());
    EXPECT_EQ(vm.PauseButtonParameter(), PauseDelayOption::OneWeek);
    EXPECT_EQ(vm.started, QStringList{QStringLiteral("picture update")});

    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    // Built anew so that it reads the Slideshow source. Resume then has to start the slideshow's
    // step, not the picture update of a daily source.
    RecordingViewModel slideshow(PersonalizationTarget::Background);
    slideshow.started.clear();
    slideshow.PauseButtonCommandAction(QVariant::fromValue(int(PauseDelayOption::Resume)));
    EXPECT_EQ(slideshow.started, QStringList{QStringLiteral("slideshow update")});
    Platform::Clock::Set(nullptr);
}

TEST_F(TargetViewModelTest, OpeningAGoneCopyForgetsItForADailySourceOnly) {
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    const QString path = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/gone.jpg");
    QFile(path).open(QIODevice::WriteOnly);
    auto file = std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path));
    auto local =
        std::make_shared<Imaging::Pictures::LocalPicture>(file, QSizeF(320, 180), PersonalizationTarget::Background);
    settings->SetCurrentLocalImage(local);
    // The file has to exist while the picture is made from it and stored; it is removed before the
    // model is built.
    QFile::remove(path);
    RecordingViewModel vm(PersonalizationTarget::Background);
    // The path is shown without checking that the file exists, so the loss comes to light when the
    // user tries to open it.
    ASSERT_FALSE(vm.LocalFilePath().isEmpty());
    Platform::WaitFor(vm.OpenFileInExplorerAsync());
    // The user's own picture keeps its path; the page says the file is gone.
    EXPECT_FALSE(vm.LocalFilePath().isEmpty());
    EXPECT_EQ(vm.ActionFailure(), Text("TargetPage_FileGone"));
}

TEST_F(TargetViewModelTest, ASourceChangeStartsTheWorkItNeeds) {
    using S = PictureSourceOption;
    const QString update = QStringLiteral("picture update"), sync = QStringLiteral("sync registration"),
                  slideshowRegistration = QStringLiteral("slideshow registration"),
                  slideshowUpdate = QStringLiteral("slideshow update"), refresh = QStringLiteral("cache refresh"),
                  clean = QStringLiteral("cache clean"), album = QStringLiteral("album");
    const struct {
        const char* name;
        PersonalizationTarget target;
        S from, to;
        // Compared as a whole list, so the order counts: Bing to Slideshow registers, loads the
        // album, updates the slideshow, then refreshes and cleans the cache. Slideshow to System
        // cleans first and registers afterwards.
        QStringList started;
        // Expected directly after the selection. Where only a picture update is started the
        // preview stays on the old source, because the recording model does not carry the update
        // out. Changes to Slideshow and System move it at once.
        SystemPreviewMode preview;
    } rows[] = {
        {"archive to Spotlight", PersonalizationTarget::Background, S::Bing, S::WindowsSpotlight, {update},
         SystemPreviewMode::Bing /* the update itself moves the preview on */},
        {"one picture to the other source's", PersonalizationTarget::Background, S::OneBing, S::OneWindowsSpotlight,
         {update}, SystemPreviewMode::Bing},
        {"daily to slideshow", PersonalizationTarget::Background, S::Bing, S::Slideshow,
         {sync, album, slideshowUpdate, refresh, clean}, SystemPreviewMode::CustomPhoto},
        {"photo to daily", PersonalizationTarget::Background, S::Photo, S::Bing, {update},
         SystemPreviewMode::CustomPhoto},
        {"slideshow to the system's own on the lock screen", PersonalizationTarget::Lockscreen, S::Slideshow,
         S::System, {clean, slideshowRegistration}, SystemPreviewMode::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Container(row.target)->SetSelectedOption(row.from);
        RecordingViewModel vm(row.target);
        vm.started.clear();
        vm.SetSelectedSourceItem(vm.SourceItemOf(row.to));
        EXPECT_EQ(vm.started, row.started);
        EXPECT_EQ(vm.PreviewMode(), row.preview);
        // The choice is already stored when the setter returns, although the work it started has
        // not been done.
        EXPECT_EQ(Container(row.target)->SelectedOption(), row.to);
        EXPECT_EQ(vm.SelectedSourceItem()->Key(), row.to);
        if (row.target == PersonalizationTarget::Lockscreen) {
            EXPECT_FALSE(vm.HasSystemPreview());
        }
    }
}

TEST_F(TargetViewModelTest, FillColourAndFitDecideTheFillAndRebuildTheFiles) {
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Photo);
    settings->SetPictureFitOption(PictureFitOption::Fill);
    RecordingViewModel vm(PersonalizationTarget::Background);
    vm.started.clear();
    vm.SetSelectedPictureFitItem(vm.PictureFitItemOf(PictureFitOption::Center));
    EXPECT_TRUE(vm.NeedFillColor());
    EXPECT_EQ(vm.started, QStringList{QStringLiteral("cache refresh")});

    // Only the alpha differs: still a change that rebuilds the files (the
    // store keeps the fill opaque).
    vm.started.clear();
    QColor colour = vm.FillColor();
    // Flips between two values so that the colour differs whatever it started with: 255 becomes
    // 128, anything else becomes 255.
    colour.setAlpha(colour.alpha() == 255 ? 128 : 255);
    vm.SetFillColor(colour);
    // QColor::rgb() reports an opaque alpha, so this compares red, green and blue and leaves out
    // the alpha that the store does not keep.
    EXPECT_EQ(settings->FillColor().rgb(), colour.rgb());
    EXPECT_EQ(vm.started, QStringList{QStringLiteral("cache refresh with overlay")});
    // Must be recognised as the same colour although the store holds another alpha. Compared with
    // the stored 255, a colour with alpha 128 would look new on each call and rebuild the files
    // again.
    vm.SetFillColor(colour);
    EXPECT_EQ(vm.started.size(), 1);
}

// The album of a slideshow: three stored folders, one of them out of reach
// (a disk not plugged in). It stays, stored and switched as it was, and is
// shown as unavailable; it is used again once it can be reached.
TEST_F(TargetViewModelTest, TheAlbumKeepsFoldersOutOfReachAndShowsThemUnavailable) {
    auto* settings = Container(PersonalizationTarget::Background);
    const QString harbour = Home().MakeDir(QStringLiteral("home/Pictures/harbour"));
    const QString hills = Home().MakeDir(QStringLiteral("home/Pictures/hills"));
    // Only the path is put together; unlike the other two folders this one is not created, which
    // is what puts it out of reach.
    const QString gone = Home().Root() + QStringLiteral("/home/Pictures/gone");
    Core::Storage::FolderMap map;
    // The order of the entries matters: the album lists the folders in the same order, so index 0
    // is harbour, 1 is the missing folder and 2 is hills.
    map.append(QStringLiteral("$v1-harbour"), harbour);
    map.append(QStringLiteral("$v1-gone"), gone);
    map.append(QStringLiteral("$v1-hills"), hills);
    settings->SetSlideshowDirectories(map);
    settings->SetSlideshowDisabledDirectories(QStringList{hills, gone});
    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    // Reads the store anew on each call. An entry without a path becomes an empty string, so it
    // would show up in the comparison instead of being skipped.
    const auto storedPaths = [&] {
        QStringList paths;
        for (const auto& [key, path] : settings->SlideshowDirectories()) paths << path.value_or(QString());
        return paths;
    };

    // Held by pointer so that it can be destroyed halfway through, before a second model reads
    // what this one left in the store.
    auto vm = std::make_unique<RecordingViewModel>(PersonalizationTarget::Background);
    Platform::WaitFor(vm->InitializeAlbumSources());
    auto* album = vm->AlbumSources();
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->count(), 3);
    EXPECT_EQ(album->at(1)->directoryPath(), gone);
    EXPECT_TRUE(album->at(0)->isAvailable());
    EXPECT_FALSE(album->at(1)->isAvailable());
    EXPECT_TRUE(album->at(2)->isAvailable());
    EXPECT_FALSE(album->at(1)->isEnabled());
    EXPECT_FALSE(album->at(2)->isEnabled());
    // Loading the album must not write back a shorter list: dropping the missing folder here would
    // lose the user's choice for good.
    EXPECT_EQ(storedPaths(), (QStringList{harbour, gone, hills}));
    EXPECT_EQ(settings->SlideshowDisabledDirectories(), (QStringList{hills, gone}));

    // Switching a folder on is stored at once; the one out of reach keeps its switch.
    album->at(2)->setIsEnabled(true);
    // Only hills leaves the disabled list. Rebuilding that list from the reachable folders alone
    // would drop the missing one and switch it on unasked when it returns.
    EXPECT_EQ(settings->SlideshowDisabledDirectories(), QStringList{gone});
    vm.reset();

    // The disk is back: the folder is available again, nothing was lost.
    QDir().mkpath(gone);
    // A new model looks at the folders afresh, as the next opening of the page would. The missing
    // one has been created by now.
    RecordingViewModel again(PersonalizationTarget::Background);
    Platform::WaitFor(again.InitializeAlbumSources());
    ASSERT_EQ(again.AlbumSources()->count(), 3);
    EXPECT_TRUE(again.AlbumSources()->at(1)->isAvailable());
    EXPECT_EQ(storedPaths(), (QStringList{harbour, gone, hills}));
}

// With nothing stored the Pictures folder stands in, followed like any other
// folder: switched off, it stays off, also once the album has been written.
TEST_F(TargetViewModelTest, ThePicturesFolderSwitchedOffStaysOff) {
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    const QString holiday = Home().MakeDir(QStringLiteral("home/Pictures/Holiday"));
    {
        // The inner scope destroys this model before the next one is built, so the second can know
        // the switch only from the store.
        RecordingViewModel vm(PersonalizationTarget::Background);
        Platform::WaitFor(vm.InitializeAlbumSources());
        ASSERT_EQ(vm.AlbumSources()->count(), 1);
        EXPECT_EQ(vm.AlbumSources()->at(0)->directoryToken(), QStringLiteral("$v1-default"));
        vm.AlbumSources()->at(0)->setIsEnabled(false);
        // An empty result has to stay empty. Falling back to the Pictures folder here would bring
        // back exactly the folder that was just switched off.
        EXPECT_TRUE(settings->SlideshowActiveDirectories().empty());
        // Adding a folder writes the album to the store. From then on the stored list is no longer
        // empty, so the default folder must have been written with it, still switched off.
        vm.AlbumSources()->add(QStringLiteral("$v1-holiday"), holiday, true);
        const auto active = settings->SlideshowActiveDirectories();
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active.begin()->second, holiday);
    }
    RecordingViewModel again(PersonalizationTarget::Background);
    Platform::WaitFor(again.InitializeAlbumSources());
    ASSERT_EQ(again.AlbumSources()->count(), 2);
    EXPECT_EQ(again.AlbumSources()->at(0)->directoryToken(), QStringLiteral("$v1-default"));
    EXPECT_FALSE(again.AlbumSources()->at(0)->isEnabled());
    EXPECT_TRUE(again.AlbumSources()->at(1)->isEnabled());
}

TEST_F(TargetViewModelTest, AFolderRemovedInTheAlbumLeavesTheStoredMap) {
    auto* settings = Container(PersonalizationTarget::Lockscreen);
    const QString harbour = Home().MakeDir(QStringLiteral("home/Pictures/harbour"));
    const QString hills = Home().MakeDir(QStringLiteral("home/Pictures/hills"));
    Core::Storage::FolderMap map;
    map.append(QStringLiteral("$v1-harbour"), harbour);
    map.append(QStringLiteral("$v1-hills"), hills);
    settings->SetSlideshowDirectories(map);
    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    RecordingViewModel vm(PersonalizationTarget::Lockscreen);
    Platform::WaitFor(vm.InitializeAlbumSources());
    ASSERT_EQ(vm.AlbumSources()->count(), 2);
    // Takes the item itself, here harbour at index 0. The removal is stored straight away, without
    // a Refresh or a separate save.
    vm.AlbumSources()->Remove(vm.AlbumSources()->at(0));
    // Asserted before the entry is read, since begin() of an empty map must not be dereferenced.
    ASSERT_EQ(settings->SlideshowDirectories().size(), 1u);
    EXPECT_EQ(settings->SlideshowDirectories().begin()->second, hills);
}

} // namespace
