#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "../ShellFakes.h"
#include "OnlinePictureSupport.h"
#include "app/App.h"
#include "app/pages/picture/PictureViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/services/NavigationService.h"
#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "imaging/Startup.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/pictures/LocalPicture.h"
#include "imaging/pictures/WinSpotlightPicture.h"
#include "core/Storage/WindowsFile.h"
#include "platform/Paths.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tests/support/RecordingWallpaperBackend.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using ViewModels::PictureViewModel;
using ViewModels::TargetViewModel;

namespace {

const QString k1080 = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");

// Records the task registrations and the tile updates instead of reaching
// the task host and the tiles (which this desktop does not have).
class ActionsViewModel : public TargetViewModel {
public:
    explicit ActionsViewModel(PersonalizationTarget target) : TargetViewModel(target) {}
    int syncRegistrations = 0;
    int tileUpdates = 0;

protected:
    void StartSyncRegistration() override { ++syncRegistrations; }
    void StartSlideshowRegistration() override {}
    void UpdateAppTiles() override { ++tileUpdates; }
};

// The pictures of these tests, each served in a colour of its own: the
// archive's picture of the day, an earlier archive picture and a Spotlight one.
enum class Kind { None, Today, Earlier, Spotlight, Other };
const char* Name(Kind kind) {
    switch (kind) {
    case Kind::None: return "none";
    case Kind::Today: return "the archive's today";
    case Kind::Earlier: return "an earlier archive picture";
    case Kind::Spotlight: return "a Spotlight picture";
    case Kind::Other: break;
    }
    return "another";
}
void PrintTo(Kind kind, std::ostream* out) { *out << Name(kind); }

const Rgb kTodayColour{30, 120, 200}, kEarlierColour{200, 40, 40}, kSpotlightColour{40, 200, 40};

// Which picture a file the desktop was handed shows, by its colour.
Kind ShownBy(const QByteArray& content) {
    const QImage image = QImage::fromData(content);
    if (image.isNull()) return Kind::None;
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    const Rgb rgb{centre.red(), centre.green(), centre.blue()};
    if (Near(rgb, kTodayColour, 16)) return Kind::Today;
    if (Near(rgb, kEarlierColour, 16)) return Kind::Earlier;
    if (Near(rgb, kSpotlightColour, 16)) return Kind::Spotlight;
    return Kind::Other;
}

// Which of the pictures a record is.
Kind KindOf(const std::shared_ptr<IPicture>& picture) {
    if (!picture) return Kind::None;
    const QString name = picture->FileName();
    if (name.contains(QLatin1String("Name_EN-US123"))) return Kind::Today;
    if (name.contains(QLatin1String("Earlier_EN-US456"))) return Kind::Earlier;
    if (name.contains(QLatin1String("RE9s8t7"))) return Kind::Spotlight;
    return Kind::Other;
}

Data::Containers::ITargetSettingsContainer* Container(PersonalizationTarget target) {
    if (target == PersonalizationTarget::Lockscreen) return Data::Settings::LockscreenSettingsContainer();
    return Data::Settings::BackgroundSettingsContainer();
}

Data::Containers::IOnlineSourceSettingsContainer* SourceContainer(Kind kind) {
    if (kind == Kind::Spotlight) return Data::Settings::WinSpotlightSettingsContainer();
    return Data::Settings::BingSettingsContainer();
}

QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QString::fromLatin1(key)); }

// The apply-now road of a target page: the loopback archive, the real
// provider and fitting, and a desktop that records what it was handed.
class TargetActionsTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        Imaging::Startup::Initialize();
        auto* bing = Data::Settings::BingSettingsContainer();
        bing->SetRegionalDailyImagesSource(Data::Pictures::BingRegionalSource::USA);
        bing->SetOptimalPictureSize(QSizeF(1920, 1080));
        Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
        Archive(k1080, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
        desktop_ = std::make_shared<RecordingWallpaperBackend>();
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop_);
    }
    void TearDown() override {
        ReleaseArchive();
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
        OnlinePictureTest::TearDown();
    }
    // The archive's answer is held until the test lets it go (ReleaseArchive).
    void HoldArchive() {
        {
            std::lock_guard lock(holdMutex_);
            held_ = true;
        }
        server_.RouteHandler("GET", "/HPImageArchive.aspx", [this](const RecordedRequest&) {
            std::unique_lock lock(holdMutex_);
            released_.wait(lock, [this] { return !held_; });
            return FixtureResponse::Json(QByteArray::fromStdString(Fixture("bing_archive.json").dump()));
        });
    }
    void ReleaseArchive() {
        {
            std::lock_guard lock(holdMutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    void ServeArchive() {
        server_.Route("GET", "/HPImageArchive.aspx",
                      FixtureResponse::Json(QByteArray::fromStdString(Fixture("bing_archive.json").dump())));
    }
    // A record of that picture, its file served as the archive or the
    // content network gives it out.
    std::shared_ptr<IPicture> Picture(Kind kind) {
        if (kind == Kind::Spotlight) {
            const Json item = ServedSpotlightItem(server_, "RE9s8t7", Jpeg(1920, 1080, kSpotlightColour));
            return std::make_shared<Imaging::Pictures::WinSpotlightPicture>(item, QSizeF(1920, 1080));
        }
        Json entry = Fixture("bing_image.json");
        if (kind == Kind::Earlier) {
            entry["startdate"] = "20240310";
            entry["fullstartdate"] = "202403100700";
            entry["enddate"] = "20240311";
            entry["url"] = "/th?id=OHR.Earlier_EN-US456_1920x1080.jpg&pid=hp";
            entry["urlbase"] = "/th?id=OHR.Earlier_EN-US456";
            entry["copyright"] = "An earlier harbour (Someone)";
            entry["title"] = "Earlier";
            Archive(QStringLiteral("OHR.Earlier_EN-US456_1920x1080.jpg"),
                    FixtureResponse::Bytes(Jpeg(1920, 1080, kEarlierColour), "image/jpeg"));
        }
        auto picture = std::make_shared<Imaging::Pictures::BingPicture>(entry, QSizeF(1920, 1080));
        picture->SetMarket(QStringLiteral("en-US"));
        return picture;
    }
    std::shared_ptr<RecordingWallpaperBackend> desktop_;
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool held_ = false;
};

TEST_F(TargetActionsTest, ApplyNowSetsTheArchivePictureAndShowsItsDescription) {
    ServeArchive();
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
    ActionsViewModel vm(PersonalizationTarget::Background);
    QSignalSpy busy(&vm, &TargetViewModel::isUpdatingChanged);
    // With the user's own photo there is no online source: nothing runs, the task is still registered.
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_EQ(busy.count(), 0);
    EXPECT_EQ(vm.syncRegistrations, 1);
    EXPECT_TRUE(desktop_->calls.empty());

    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    ActionsViewModel daily(PersonalizationTarget::Background);
    Platform::WaitFor(daily.PictureUpdateAction(true));
    ASSERT_EQ(desktop_->calls.size(), 1u);
    EXPECT_TRUE(desktop_->calls[0].file.endsWith(QStringLiteral(".jpg")));
    EXPECT_TRUE(daily.DailyCopyright().contains(QStringLiteral("Lights on the water")));
    EXPECT_FALSE(daily.IsUpdating());
    EXPECT_TRUE(daily.ActionFailure().isEmpty());
    EXPECT_EQ(daily.syncRegistrations, 1);
}

TEST_F(TargetActionsTest, AFailedApplyIsShownAndLeavesNothingBusy) {
    server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(500));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    ActionsViewModel vm(PersonalizationTarget::Background);
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_TRUE(desktop_->calls.empty());
    EXPECT_FALSE(vm.ActionFailure().isEmpty());
    EXPECT_FALSE(vm.IsUpdating());
    EXPECT_EQ(vm.syncRegistrations, 1);

    // A desktop that refuses the picture is a failure too.
    ServeArchive();
    desktop_->answer = false;
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_EQ(desktop_->calls.size(), 1u);
    EXPECT_FALSE(vm.ActionFailure().isEmpty());
    desktop_->answer = true;
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_TRUE(vm.ActionFailure().isEmpty());
}

TEST_F(TargetActionsTest, QuickPressesQueueOneUpdateAndDropTheRest) {
    HoldArchive();
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    ActionsViewModel vm(PersonalizationTarget::Background);
    auto first = vm.PictureUpdateAction(true);
    ASSERT_TRUE(WaitUntil([&] { return !server_.RequestsTo("/HPImageArchive.aspx").empty(); }));
    EXPECT_TRUE(vm.IsUpdating());
    auto second = vm.PictureUpdateAction(true); // waits for the first
    auto third = vm.PictureUpdateAction(true);  // dropped: one is waiting already
    ReleaseArchive();
    Platform::WaitFor(std::move(first));
    Platform::WaitFor(std::move(second));
    Platform::WaitFor(std::move(third));
    EXPECT_EQ(desktop_->calls.size(), 2u);
    EXPECT_FALSE(vm.IsUpdating());
    EXPECT_EQ(vm.syncRegistrations, 2);
    // The first holder waited for the waiting one before it let go.
    auto* delay = dynamic_cast<Platform::FakeDelay*>(Platform::Delay::Current().get());
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->Waits(), std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
}

} // namespace

namespace {

// What apply-now hands the desktop, by the selected option, a running pause
// and the picture the target stored: the stored one applied again, or the
// source's picture of the day fetched and stored in its place.
TEST_F(TargetActionsTest, ApplyNowReappliesTheStoredPictureOnlyWhereTheChoiceKeepsIt) {
    ServeArchive();
    Archive(k1080, FixtureResponse::Bytes(Jpeg(1920, 1080, kTodayColour), "image/jpeg"));
    using S = PictureSourceOption;
    const struct {
        const char* name;
        PersonalizationTarget target;
        S option;
        bool paused;
        Kind stored;  // what the target stored before the press
        Kind applied; // what the desktop was handed; None: nothing
        Kind after;   // what the target stores afterwards
    } rows[] = {
        {"daily, no pause: today's picture replaces the stored one", PersonalizationTarget::Background, S::Bing, false,
         Kind::Earlier, Kind::Today, Kind::Today},
        {"daily, paused: the stored picture again", PersonalizationTarget::Background, S::Bing, true, Kind::Earlier,
         Kind::Earlier, Kind::Earlier},
        // The pause keeps the picture, of whichever daily source: it comes again.
        {"daily, paused after a switch of source: the other source's picture again", PersonalizationTarget::Background,
         S::Bing, true, Kind::Spotlight, Kind::Spotlight, Kind::Spotlight},
        {"the lock screen paused after a switch of source", PersonalizationTarget::Lockscreen, S::WindowsSpotlight,
         true, Kind::Earlier, Kind::Earlier, Kind::Earlier},
        {"daily, paused, nothing stored: today's picture", PersonalizationTarget::Background, S::Bing, true, Kind::None,
         Kind::Today, Kind::Today},
        {"one picture of the same source: kept and applied again", PersonalizationTarget::Background, S::OneBing,
         false, Kind::Earlier, Kind::Earlier, Kind::Earlier},
        {"one picture, the stored one of the other source: today's picture", PersonalizationTarget::Background,
         S::OneBing, false, Kind::Spotlight, Kind::Today, Kind::Today},
        {"one picture, nothing stored: today's picture", PersonalizationTarget::Background, S::OneBing, false,
         Kind::None, Kind::Today, Kind::Today},
        {"the lock screen's one picture of the same source", PersonalizationTarget::Lockscreen, S::OneBing, false,
         Kind::Earlier, Kind::Earlier, Kind::Earlier},
        {"the lock screen paused on the daily archive", PersonalizationTarget::Lockscreen, S::Bing, true,
         Kind::Earlier, Kind::Earlier, Kind::Earlier},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* settings = Container(row.target);
        settings->SetSelectedOption(row.option);
        settings->SetCurrentImage(row.stored == Kind::None ? nullptr : Picture(row.stored));
        // The archive's source keeps nothing: a fetch asks the archive.
        Data::Settings::BingSettingsContainer()->SetCurrentImage(nullptr);
        // The pause ends three days after the test's now.
        settings->SetDelayUpdateExpireDate(row.paused ? std::optional(clock_->Now().addDays(3)) : std::nullopt);
        ActionsViewModel vm(row.target);
        ASSERT_EQ(vm.PauseButtonParameter(),
                  row.paused ? Data::Enums::PauseDelayOption::Resume : Data::Enums::PauseDelayOption::OneWeek);
        desktop_->calls.clear();
        server_.ClearRequests();

        Platform::WaitFor(vm.PictureUpdateAction(true));
        ASSERT_EQ(desktop_->calls.size(), row.applied == Kind::None ? 0u : 1u);
        if (row.applied != Kind::None) {
            EXPECT_EQ(desktop_->calls[0].target, row.target == PersonalizationTarget::Lockscreen
                                                     ? RecordingWallpaperBackend::WallpaperTarget::Lockscreen
                                                     : RecordingWallpaperBackend::WallpaperTarget::Background);
            EXPECT_EQ(ShownBy(desktop_->calls[0].content), row.applied);
        }
        EXPECT_EQ(KindOf(settings->CurrentImage()), row.after);
        // A stored picture kept asks the archive nothing.
        EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").empty(), row.after == row.stored);
        // The preview shows the selected source, whatever was applied.
        EXPECT_EQ(vm.PreviewMode(), row.option == S::WindowsSpotlight ? TargetViewModel::SystemPreviewMode::WindowsSpotlight
                                                                       : TargetViewModel::SystemPreviewMode::Bing);
        EXPECT_EQ(vm.DailyCopyright(), settings->CurrentImage()->FormattedDescription());
        EXPECT_TRUE(vm.ActionFailure().isEmpty());
        EXPECT_FALSE(vm.IsUpdating());
        // A pause is never ended by applying.
        EXPECT_EQ(settings->DelayUpdateExpireDate().has_value(), row.paused);
    }
}

// Leaving a one-picture choice for another source cleans the picture cache:
// files no current picture uses go, and the chosen picture stays stored, so
// switching back applies it again rather than today's.
TEST_F(TargetActionsTest, CleaningTheOnlineCacheKeepsTheStoredChoiceAndDropsOnlyUnusedFiles) {
    ServeArchive();
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::OneBing);
    settings->SetCurrentImage(Picture(Kind::Earlier));
    Data::Settings::BingSettingsContainer()->SetCurrentImage(nullptr);
    ActionsViewModel vm(PersonalizationTarget::Background);
    Platform::WaitFor(vm.PictureUpdateAction(true));
    ASSERT_EQ(KindOf(settings->CurrentImage()), Kind::Earlier);
    const auto chosen = settings->CurrentImage();
    const QDir folder(QDir(Platform::Paths::LocalFolder()).filePath(chosen->RootDirectoryPath()));
    ASSERT_TRUE(folder.exists(chosen->FileName()));
    const QString orphan = folder.filePath(QStringLiteral("OHR.Orphan_EN-US1_1920x1080.jpg"));
    QFile(orphan).open(QIODevice::WriteOnly);

    Platform::WaitFor(TargetViewModel::CleanCache(settings, false));
    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_TRUE(folder.exists(chosen->FileName()));
    EXPECT_EQ(KindOf(settings->CurrentImage()), Kind::Earlier);
    // Nothing stored: nothing to clean, nothing fails.
    Platform::WaitFor(TargetViewModel::CleanCache(Container(PersonalizationTarget::Lockscreen), false));

    // To the user's own photo and back: the chosen picture comes again.
    vm.SetSelectedSourceItem(vm.SourceItemOf(PictureSourceOption::Photo));
    ASSERT_TRUE(WaitUntil([&] { return !vm.IsUpdating(); }));
    desktop_->calls.clear();
    vm.SetSelectedSourceItem(vm.SourceItemOf(PictureSourceOption::OneBing));
    ASSERT_TRUE(WaitUntil([&] { return desktop_->calls.size() == 1 && !vm.IsUpdating(); }));
    EXPECT_EQ(ShownBy(desktop_->calls[0].content), Kind::Earlier);
    EXPECT_EQ(KindOf(settings->CurrentImage()), Kind::Earlier);
}

// A change of an option that shapes the prepared files rebuilds them and
// applies the chosen source's picture again, with nothing left busy.
TEST_F(TargetActionsTest, TheCacheRefreshRebuildsTheStoredPictureAndAppliesTheChosenSource) {
    ServeArchive();
    auto* settings = Container(PersonalizationTarget::Background);
    settings->SetSelectedOption(PictureSourceOption::OneBing);
    settings->SetCurrentImage(Picture(Kind::Earlier));
    ActionsViewModel vm(PersonalizationTarget::Background);
    Platform::WaitFor(vm.PictureUpdateAction(true));
    desktop_->calls.clear();
    Platform::WaitFor(vm.UpdateLocalCacheAfterLocalPictureOptionsChange(true));
    // The picture update it starts runs on: its end hands the desktop the picture.
    ASSERT_TRUE(WaitUntil([&] { return desktop_->calls.size() == 1 && !vm.IsUpdating(); }));
    EXPECT_EQ(ShownBy(desktop_->calls[0].content), Kind::Earlier);
    EXPECT_TRUE(vm.ActionFailure().isEmpty());
    // With the user's own photo and no local picture stored, nothing is applied.
    settings->SetSelectedOption(PictureSourceOption::Photo);
    ActionsViewModel photo(PersonalizationTarget::Background);
    desktop_->calls.clear();
    Platform::WaitFor(photo.UpdateLocalCacheAfterLocalPictureOptionsChange(true));
    QCoreApplication::processEvents();
    EXPECT_FALSE(photo.IsUpdating());
    EXPECT_TRUE(desktop_->calls.empty());
}

// Only an apply the user asked for (forced) puts the pictures on the tiles,
// and only when the target holds a picture afterwards.
TEST_F(TargetActionsTest, TilesAreUpdatedOnlyByAForcedApplyThatLeftAPicture) {
    using S = PictureSourceOption;
    const struct {
        const char* name;
        S option;
        bool archiveAnswers;
        bool force;
        int tileUpdates;
    } rows[] = {
        {"apply now", S::Bing, true, true, 1},
        {"an apply a setting started", S::Bing, true, false, 0},
        {"apply now of one picture", S::OneBing, true, true, 1},
        {"one picture, started by a setting", S::OneBing, true, false, 0},
        {"apply now that found no picture", S::Bing, false, true, 0},
        {"apply now of the user's own photo", S::Photo, true, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.archiveAnswers)
            ServeArchive();
        else
            server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(500));
        auto* settings = Data::Settings::BackgroundSettingsContainer();
        settings->SetSelectedOption(row.option);
        settings->SetCurrentImage(nullptr);
        Data::Settings::BingSettingsContainer()->SetCurrentImage(nullptr);
        ActionsViewModel vm(PersonalizationTarget::Background);
        Platform::WaitFor(vm.PictureUpdateAction(row.force));
        EXPECT_EQ(vm.tileUpdates, row.tileUpdates);
        EXPECT_EQ(vm.syncRegistrations, 1);
    }
}

// History and Choose open the picture viewer over a navigation service whose
// root frame records what it was asked.
class TargetViewerTest : public TargetActionsTest {
protected:
    void SetUp() override {
        TargetActionsTest::SetUp();
        guard_.emplace();
        service_.emplace(&frame_, QString());
        App::SetNavigationService(&*service_);
        frame_.SetInitialized();
        service_->SetIsDataReady(true);
    }
    void TearDown() override {
        service_.reset();
        guard_.reset();
        TargetActionsTest::TearDown();
    }
    int Navigations() const { return int(frame_.Calls().filter(QStringLiteral("Navigate")).size()); }
    // The viewer the last navigation opened; the test lets it go with TakeViewer's end.
    std::unique_ptr<PictureViewModel, void (*)(PictureViewModel*)> TakeViewer() {
        auto* viewer = qobject_cast<PictureViewModel*>(frame_.LastParameter().value<QObject*>());
        return {viewer, [](PictureViewModel* vm) {
                    if (!vm) return;
                    // Its provider holds the source's lock while it lives.
                    Platform::WaitFor(vm->Dispose());
                    delete vm;
                }};
    }
    FakeRootFrame frame_;
    std::optional<ShellHooksGuard> guard_;
    std::optional<Services::NavigationService> service_;
};

TEST_F(TargetViewerTest, HistoryAndChooseOpenTheViewerTheSourceAndStateCallFor) {
    ServeArchive();
    using S = PictureSourceOption;
    using P = PersonalizationTarget;
    enum class Command { History, Choose };
    enum class Mode { Preview, Browsable, BrowsableAndChoose };
    const struct {
        const char* name;
        Command command;
        P target;
        S option;
        Kind stored;
        bool opens;
        PictureType source; // of the viewer
        Mode mode;
        P viewerTarget;
        Kind opening; // the picture the viewer opens on; None: the source's own current one
    } rows[] = {
        {"history of one archive picture previews it for the page's target", Command::History, P::Background,
         S::OneBing, Kind::Earlier, true, PictureType::Bing, Mode::Preview, P::Background, Kind::Earlier},
        {"history of the daily archive browses it, tied to no target", Command::History, P::Background, S::Bing,
         Kind::Earlier, true, PictureType::Bing, Mode::Browsable, P::None, Kind::Earlier},
        {"history of the archive with a Spotlight picture stored opens on the archive's own", Command::History,
         P::Background, S::Bing, Kind::Spotlight, true, PictureType::Bing, Mode::Browsable, P::None, Kind::None},
        {"history of the lock screen's one Spotlight picture", Command::History, P::Lockscreen,
         S::OneWindowsSpotlight, Kind::Spotlight, true, PictureType::WindowsSpotlight, Mode::Preview, P::Lockscreen,
         Kind::Spotlight},
        {"history with the user's photo does nothing", Command::History, P::Background, S::Photo, Kind::Earlier, false,
         {}, {}, {}, {}},
        {"history with the lock screen's slideshow does nothing", Command::History, P::Lockscreen, S::Slideshow,
         Kind::Earlier, false, {}, {}, {}, {}},
        {"choose on the daily archive", Command::Choose, P::Background, S::Bing, Kind::Earlier, true, PictureType::Bing,
         Mode::BrowsableAndChoose, P::Background, Kind::Earlier},
        {"choose on the lock screen's one Spotlight picture", Command::Choose, P::Lockscreen, S::OneWindowsSpotlight,
         Kind::Spotlight, true, PictureType::WindowsSpotlight, Mode::BrowsableAndChoose, P::Lockscreen,
         Kind::Spotlight},
        {"choose with the archive but a Spotlight picture stored", Command::Choose, P::Background, S::OneBing,
         Kind::Spotlight, true, PictureType::Bing, Mode::BrowsableAndChoose, P::Background, Kind::None},
        {"choose with the system's own picture does nothing", Command::Choose, P::Background, S::System,
         Kind::Earlier, false, {}, {}, {}, {}},
        {"choose with the lock screen's photo does nothing", Command::Choose, P::Lockscreen, S::Photo, Kind::Earlier,
         false, {}, {}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* settings = Container(row.target);
        settings->SetSelectedOption(row.option);
        settings->SetCurrentImage(Picture(row.stored));
        ActionsViewModel vm(row.target);
        const int before = Navigations();
        if (row.command == Command::History)
            Platform::WaitFor(vm.ShowHistoryActionAsync(QVariant()));
        else
            Platform::WaitFor(vm.PictureChooseActionAsync(QVariant()));
        EXPECT_FALSE(vm.IsChooseLoading());
        if (!row.opens) {
            QCoreApplication::processEvents();
            EXPECT_EQ(Navigations(), before);
            EXPECT_TRUE(vm.IsShowHistoryButtonEnabled());
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return Navigations() == before + 1; }));
        EXPECT_TRUE(frame_.Calls().back().startsWith(QStringLiteral("Navigate PicturePage 0")))
            << frame_.Calls().back().toStdString();
        // History stays off until the page comes back from the viewer.
        EXPECT_EQ(vm.IsShowHistoryButtonEnabled(), row.command != Command::History);
        auto viewer = TakeViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Provider()->PictureType(), row.source);
        EXPECT_EQ(viewer->IsNavigateModeEnabled(), row.mode != Mode::Preview);
        EXPECT_EQ(viewer->IsChooseModeEnabled(), row.mode == Mode::BrowsableAndChoose);
        EXPECT_EQ(viewer->Target(), row.viewerTarget);
        EXPECT_EQ(KindOf(viewer->OpeningPicture()), row.opening);
        EXPECT_TRUE(viewer->HasPicture());
        if (row.opening == Kind::None) {
            EXPECT_EQ(KindOf(viewer->ShownPicture()), Kind::Today);
        }
    }
}

// While the viewer's model is being made, a second press of the same command
// starts nothing; once it is open, the next press works again.
TEST_F(TargetViewerTest, ASecondPressWhileTheViewerLoadsStartsNothing) {
    // The stored picture is of the other source: the viewer asks the archive for its own.
    auto* settings = Data::Settings::BackgroundSettingsContainer();
    settings->SetSelectedOption(PictureSourceOption::Bing);
    settings->SetCurrentImage(Picture(Kind::Spotlight));
    ActionsViewModel vm(PersonalizationTarget::Background);
    using Action = QCoro::Task<> (TargetViewModel::*)(QVariant);
    const struct {
        const char* name;
        Action action;
        bool historyEnabledAfter;
    } rows[] = {
        {"history", &TargetViewModel::ShowHistoryActionAsync, false},
        {"choose", &TargetViewModel::PictureChooseActionAsync, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HoldArchive();
        server_.ClearRequests();
        const int before = Navigations();
        auto first = (vm.*row.action)(QVariant());
        ASSERT_TRUE(WaitUntil([&] { return !server_.RequestsTo("/HPImageArchive.aspx").empty(); }));
        auto second = (vm.*row.action)(QVariant());
        EXPECT_TRUE(second.isReady()) << "the second press waits for nothing: it starts nothing";
        ReleaseArchive();
        Platform::WaitFor(std::move(first));
        Platform::WaitFor(std::move(second));
        ASSERT_TRUE(WaitUntil([&] { return Navigations() == before + 1; }));
        EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), 1u);
        EXPECT_FALSE(vm.IsChooseLoading());
        EXPECT_EQ(vm.IsShowHistoryButtonEnabled(), row.historyEnabledAfter);
        TakeViewer();
        // The page turns History on again when it comes back.
        vm.SetIsShowHistoryButtonEnabled(true);
    }
    // Once open, the next press opens the viewer again.
    const int before = Navigations();
    Platform::WaitFor(vm.PictureChooseActionAsync(QVariant()));
    ASSERT_TRUE(WaitUntil([&] { return Navigations() == before + 1; }));
    TakeViewer();
}

// A viewer that cannot be made leaves neither History off nor Choose loading.
TEST_F(TargetViewerTest, AViewerThatCannotBeMadeLeavesNothingBusy) {
    // No navigation service: nothing can show the viewer.
    App::SetNavigationService(nullptr);
    ServeArchive();
    auto* settings = Data::Settings::BackgroundSettingsContainer();
    settings->SetSelectedOption(PictureSourceOption::OneBing);
    settings->SetCurrentImage(Picture(Kind::Earlier));
    ActionsViewModel vm(PersonalizationTarget::Background);
    Platform::WaitFor(vm.ShowHistoryActionAsync(QVariant()));
    EXPECT_TRUE(vm.IsShowHistoryButtonEnabled());
    Platform::WaitFor(vm.PictureChooseActionAsync(QVariant()));
    EXPECT_FALSE(vm.IsChooseLoading());
    EXPECT_EQ(Navigations(), 0);
}

// Opening a saved copy that was deleted: a daily source's copy is forgotten
// in every record of the picture, the user's own file is not, and the user is
// told either way.
TEST_F(TargetActionsTest, OpeningAGoneSavedCopyForgetsADailySourcesCopyAndSaysSo) {
    using S = PictureSourceOption;
    const struct {
        const char* name;
        PersonalizationTarget target;
        S option;
        Kind picture; // None: the user's own picture
        bool forgotten;
        const char* message;
    } rows[] = {
        {"the daily archive", PersonalizationTarget::Background, S::Bing, Kind::Today, true,
         "TargetPage_SavedCopyGone"},
        {"one Spotlight picture on the lock screen", PersonalizationTarget::Lockscreen, S::OneWindowsSpotlight,
         Kind::Spotlight, true, "TargetPage_SavedCopyGone"},
        {"the daily Spotlight picture", PersonalizationTarget::Background, S::WindowsSpotlight, Kind::Spotlight, true,
         "TargetPage_SavedCopyGone"},
        {"the user's own photo", PersonalizationTarget::Background, S::Photo, Kind::None, false,
         "TargetPage_FileGone"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* settings = Container(row.target);
        settings->SetSelectedOption(row.option);
        const QString copy = PathOf(QStringLiteral("saved-%1.jpg").arg(int(row.option)));
        ASSERT_TRUE(QFile(copy).open(QIODevice::WriteOnly));
        std::shared_ptr<IPicture> picture;
        if (row.picture == Kind::None) {
            auto file =
                std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(copy));
            picture = std::make_shared<Imaging::Pictures::LocalPicture>(file, QSizeF(320, 180), row.target);
            settings->SetCurrentLocalImage(picture);
        } else {
            picture = Picture(row.picture);
            picture->SetLocalFilePath(QUrl::fromLocalFile(copy));
            settings->SetCurrentImage(picture);
            // The source keeps the same picture as its own current one.
            SourceContainer(row.picture)->SetCurrentImage(picture);
        }
        ActionsViewModel vm(row.target);
        const QUrl shown = vm.LocalFilePath();
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_TRUE(QFile::remove(copy));

        Platform::WaitFor(vm.OpenFileInExplorerAsync());
        EXPECT_EQ(vm.ActionFailure(), Text(row.message));
        EXPECT_EQ(vm.LocalFilePath().isEmpty(), row.forgotten);
        if (row.picture != Kind::None) {
            EXPECT_EQ(settings->CurrentImage()->LocalFilePath().isEmpty(), row.forgotten);
            EXPECT_TRUE(SourceContainer(row.picture)->CurrentImage()->LocalFilePath().isEmpty());
        } else {
            EXPECT_EQ(settings->CurrentLocalImage()->LocalFilePath(), shown);
        }
        // A page opened afterwards shows no link to a forgotten copy.
        ActionsViewModel again(row.target);
        EXPECT_EQ(again.LocalFilePath().isEmpty(), row.forgotten);
    }
}

} // namespace
