#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <thread>

#include "app/pages/target/TargetViewModel.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/WindowsFile.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "data/Startup.h"
#include "imaging/Startup.h"
#include "imaging/pictures/LocalPicture.h"
#include "platform/Storage/StorageItems.h"
#include "tests/support/AppDataHome.h"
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

QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QString::fromLatin1(key)); }

// A target view model that records the work its setters start instead of doing it.
class RecordingViewModel : public TargetViewModel {
public:
    explicit RecordingViewModel(PersonalizationTarget target) : TargetViewModel(target) {}
    QStringList started;

protected:
    void StartSyncRegistration() override { started << QStringLiteral("sync registration"); }
    void StartSlideshowRegistration() override { started << QStringLiteral("slideshow registration"); }
    void StartPictureUpdate(bool) override { started << QStringLiteral("picture update"); }
    void StartSlideshowUpdate(bool) override { started << QStringLiteral("slideshow update"); }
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
            Container(target)->SetSelectedOption(row.source);
            Container(target)->SetPictureFitOption(row.fit);
            RecordingViewModel vm(target);
            EXPECT_EQ(vm.PreviewMode(), row.preview);
            EXPECT_EQ(vm.IsPauseFeatureAvailable(), row.pauseFeature);
            EXPECT_EQ(vm.ArePictureDetailsAvailable(), row.pictureDetails);
            EXPECT_EQ(vm.AreLocalPictureDetailsAvailable(), row.localDetails);
            EXPECT_EQ(vm.NeedFillColor(), row.needFill);
            EXPECT_EQ(vm.IsNotLimitedConnectionRequired(), row.source == S::Bing || row.source == S::WindowsSpotlight);
            EXPECT_EQ(vm.IsDailyWinSpotlightSourceSelected(), row.source == S::WindowsSpotlight);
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
    };
    for (const auto& row : rows) EXPECT_EQ(TargetViewModel::NextRunText(row.next), row.text);
}

TEST_F(TargetViewModelTest, TheLabelFollowsTheChosenSourceAndTiming) {
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::Photo);
    RecordingViewModel vm(PersonalizationTarget::Background);
    EXPECT_EQ(vm.NextRunLabel(), Text("NextRunLabel_Default"));

    vm.SetSelectedSourceItem(vm.SourceItemOf(PictureSourceOption::Slideshow));
    vm.SetSelectedTimingItem(vm.TimingItemOf(SlideshowTimingOption::UserPresent));
    EXPECT_FALSE(vm.IsTimeForChangeSchedule());
    EXPECT_EQ(vm.NextRunLabel(), Text("NextRunLabel_WhenEventDetected"));
    vm.SetSelectedTimingItem(vm.TimingItemOf(SlideshowTimingOption::SpecificTime));
    EXPECT_TRUE(vm.IsTimeForChangeSchedule());
    vm.SetIsUpdating(true);
    EXPECT_EQ(vm.NextRunLabel(), Text("NextRunLabel_RefreshInProgress"));
}

TEST_F(TargetViewModelTest, APauseEndingLaterOffersResume) {
    auto* settings = Container(PersonalizationTarget::Lockscreen);
    settings->SetDelayUpdateExpireDate(QDateTime::currentDateTimeUtc().addDays(3));
    RecordingViewModel paused(PersonalizationTarget::Lockscreen);
    EXPECT_EQ(paused.PauseButtonParameter(), PauseDelayOption::Resume);
    EXPECT_EQ(paused.PauseButtonContent(), Text("PauseResume/Text"));
    EXPECT_FALSE(paused.IsPauseActionAvailable());

    settings->SetDelayUpdateExpireDate(QDateTime::currentDateTimeUtc().addSecs(-60));
    RecordingViewModel ended(PersonalizationTarget::Lockscreen);
    EXPECT_EQ(ended.PauseButtonParameter(), PauseDelayOption::OneWeek);
    ended.RefreshPauseButtonAction(PauseDelayOption::MoreOneMonth);
    EXPECT_EQ(ended.PauseButtonContent(), Text("PauseForMoreOneMonth/Text"));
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
        Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Lockscreen, picture);
        Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, picture);
    }).join();
    EXPECT_EQ(fileName.count(), 0) << "properties change on the GUI thread only";
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return fileName.count() == 1; }));
    EXPECT_EQ(vm.LocalFileName(), picture->LocalFileName());
    EXPECT_TRUE(vm.DailyCopyrightLink().isEmpty());

    vm.Dispose();
    vm.Dispose();
    Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, picture);
    QCoreApplication::processEvents();
    EXPECT_EQ(fileName.count(), 1);
}

TEST_F(TargetViewModelTest, ASameSelectionStartsNothingAndNullIsRefused) {
    Container(PersonalizationTarget::Background)->SetSelectedOption(PictureSourceOption::Bing);
    RecordingViewModel vm(PersonalizationTarget::Background);
    vm.started.clear();
    vm.SetSelectedSourceItem(vm.SourceItemOf(PictureSourceOption::Bing));
    vm.SetSelectedSourceItem(nullptr);
    vm.SetSelectedPictureFitItem(nullptr);
    EXPECT_TRUE(vm.started.isEmpty()) << vm.started.join(", ").toStdString();
    EXPECT_EQ(vm.SelectedSourceItem()->Key(), PictureSourceOption::Bing);
}

} // namespace
