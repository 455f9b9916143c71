/*
 * Tests the view model behind the online picture pages, for the Bing archive and for Windows
 * Spotlight, with a fixture server in place of the network. A subclass counts the background work
 * the model would start, and can hold or fail the forced sync, so that cases can look at the busy
 * flags in the middle of an update. Setters store a choice at once, while syncs, picture files and
 * folder checks finish later in the event loop. For that reason most cases change an option, check
 * the immediate state and then wait for the flags to clear.
 */
#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <QCoroSignal>
#include <gtest/gtest.h>

#include "OnlinePictureSupport.h"
#include "app/services/NavigationService.h"
#include "app/pages/online/OnlineSourceViewModel.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/EnumName.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/Startup.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "platform/WaitFor.h"
#include "tests/support/KeptValue.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::TimeAlertOption;
using Data::Pictures::BingRegionalSource;
using Data::Pictures::PictureType;
using ViewModels::OnlineSourceViewModel;

namespace {

const QString k1080 = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");

// A source model that records the work it leaves running instead of doing
// it; the forced sync of a market or resolution change is the real one
// unless a gate holds it.
class RecordingSource : public OnlineSourceViewModel {
public:
    // Start runs here and not in the base constructor, because virtual calls made during base
    // construction would miss the overrides below. The counters already have their zeros by then,
    // and checkFolders is still false, so the folder check made by Start is counted but not
    // carried out.
    explicit RecordingSource(PictureType source) : OnlineSourceViewModel(source) { Start(); }
    int registrations = 0;
    int currentPictureSyncs = 0;
    int folderChecks = 0;
    int tiles = 0;
    bool checkFolders = false;
    // The timers belong to the test and must outlive the sync that waits on them. The front one
    // goes to the next sync; with the list empty, syncs run unheld.
    std::vector<QTimer*> gates;        // each held sync waits for its gate's timeout
    bool failSync = false;

protected:
    void StartSyncRegistration() override { ++registrations; }
    void StartCurrentPictureSync() override { ++currentPictureSyncs; }
    void StartFolderValidation() override {
        ++folderChecks;
        if (checkFolders) OnlineSourceViewModel::StartFolderValidation();
    }
    void UpdateAppTiles() override { ++tiles; }
    QCoro::Task<> RunForcedSync() override {
        if (!gates.empty()) {
            // Taken off the list before waiting, so that a second sync started meanwhile gets the
            // next gate and not the same one.
            QTimer* gate = gates.front();
            gates.erase(gates.begin());
            co_await qCoro(gate, &QTimer::timeout);
        }
        // Without a gate this throws before the coroutine has ever suspended, so the failure
        // arrives while the setter is still running. With a gate it arrives later, from the event
        // loop. Both paths have to clear the busy flags.
        if (failSync) throw std::runtime_error("the archive is gone");
        co_await OnlineSourceViewModel::RunForcedSync();
    }
};

class OnlineSourceViewModelTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        Imaging::Startup::Initialize();
        auto* bing = Data::Settings::BingSettingsContainer();
        // A fixed market and size make the starting point known: choosing USA is no change, and
        // the archive picture served below has the matching 1920x1080 name.
        bing->SetRegionalDailyImagesSource(BingRegionalSource::USA);
        bing->SetOptimalPictureSize(QSizeF(1920, 1080));
        Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
        Archive(k1080, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
        // Messages are collected as "title | text" instead of being shown. The action captures the
        // fixture, which is why TearDown clears it before the fixture goes away.
        Core::Helpers::UIHelper::SetShowMessageAction([this](const QString& title, const QString& message) {
            messages_.append(title + QStringLiteral(" | ") + message);
            // The caller expects a task, so an empty coroutine is started and returned. It
            // captures nothing, so it doesn't depend on the temporary lambda that made it.
            return []() -> QCoro::Task<> { co_return; }();
        });
    }
    void TearDown() override {
        Core::Helpers::UIHelper::SetShowMessageAction({});
        OnlinePictureTest::TearDown();
    }
    // Not part of SetUp, since some cases need the archive to fail or never ask for it.
    void ServeArchive() {
        server_.Route("GET", "/HPImageArchive.aspx",
                      FixtureResponse::Json(QByteArray::fromStdString(Fixture("bing_archive.json").dump())));
    }
    // Null when the model doesn't offer that market. The items belong to the model, and its setter
    // takes these same pointers.
    static Models::BingRegionalSourceComboBoxItem* Market(OnlineSourceViewModel& vm, BingRegionalSource key) {
        for (auto* item : vm.RegionalSources())
            if (item->Key() == key) return item;
        return nullptr;
    }
    static Models::PictureResolutionComboBoxItem* Format(OnlineSourceViewModel& vm, const char* key) {
        for (auto* item : vm.PictureFormats())
            if (item->Key().Key() == QLatin1String(key)) return item;
        return nullptr;
    }
    // Looks at all three flags, so waiting for this to turn false also shows that none of them was
    // left behind.
    static bool Busy(const OnlineSourceViewModel& vm) {
        return vm.IsSettingsUpdating() || vm.IsMarketUpdating() || vm.IsResolutionUpdating();
    }
    QStringList messages_;
};

TEST_F(OnlineSourceViewModelTest, ConstructionReadsTheStoredOptionsAndNotifiesNothing) {
    auto* bing = Data::Settings::BingSettingsContainer();
    // The options are stored before the model is made, because construction is what has to read
    // them.
    bing->SetAlertSelectedOption(TimeAlertOption::SpecificTime);
    bing->SetPictureQualityLevelKey(QStringLiteral("best"));
    bing->SetIsAutoSaveImage(false);
    RecordingSource vm(PictureType::Bing);
    ASSERT_NE(vm.SelectedRegionalSourceItem(), nullptr);
    EXPECT_EQ(vm.SelectedRegionalSourceItem()->Key(), BingRegionalSource::USA);
    ASSERT_NE(vm.SelectedPictureFormatItem(), nullptr);
    EXPECT_EQ(vm.SelectedPictureFormatItem()->Key().Key(), QStringLiteral("best"));
    ASSERT_NE(vm.SelectedTimeItem(), nullptr);
    EXPECT_EQ(vm.SelectedTimeItem()->Key(), TimeAlertOption::SpecificTime);
    EXPECT_TRUE(vm.IsTimeForAlertCustomized());
    EXPECT_FALSE(vm.HasAutoMarketDescription());
    // The automatic market first, then the thirteen fixed ones; three fixed formats first.
    ASSERT_EQ(vm.RegionalSources().size(), 14);
    EXPECT_EQ(vm.RegionalSources().first()->Key(), BingRegionalSource::Auto);
    for (auto* item : vm.RegionalSources()) EXPECT_FALSE(item->Name().trimmed().isEmpty()) << int(item->Key());
    // The automatic item names the market it stands for.
    EXPECT_TRUE(vm.RegionalSources().first()->Name().contains(Core::Resources::LocalizedStrings::Get(
        QStringLiteral("BingRegionalSource_") +
        Platform::EnumName(Imaging::Helpers::PictureProviderSettingsHelper::GetAutoRegionalBingMarket()))));
    EXPECT_EQ(vm.PictureFormats().at(0)->Key().Key(), QStringLiteral("auto"));
    EXPECT_EQ(vm.PictureFormats().at(2)->Key().Key(), QStringLiteral("best_nowatermark"));
    // The first three formats are fixed and stand outside the ordering, so the first comparison is
    // item 3 with item 4. From there widths may stay equal or shrink, but not grow.
    for (int i = 4; i < vm.PictureFormats().size(); ++i)
        EXPECT_GE(vm.PictureFormats().at(i - 1)->Key().Size().width(), vm.PictureFormats().at(i)->Key().Size().width());
    // No current picture: a sync was started; the folder is checked; nothing registered.
    EXPECT_EQ(vm.currentPictureSyncs, 1);
    EXPECT_EQ(vm.folderChecks, 1);
    EXPECT_EQ(vm.registrations, 0);

    // Spotlight has no market and no choice of format, so both lists must be empty, while the
    // alert times are still offered.
    RecordingSource spotlight(PictureType::WindowsSpotlight);
    EXPECT_FALSE(spotlight.HasMarket());
    EXPECT_TRUE(spotlight.RegionalSources().isEmpty());
    EXPECT_TRUE(spotlight.PictureFormats().isEmpty());
    EXPECT_EQ(spotlight.TimeAlerts().size(), 2);
}

TEST_F(OnlineSourceViewModelTest, AMarketChangeSyncsOnceOverTheArchiveAndClearsTheBusyFlags) {
    ServeArchive();
    RecordingSource vm(PictureType::Bing);
    QSignalSpy copyright(&vm, &OnlineSourceViewModel::dailyCopyrightChanged);
    // The market already chosen changes nothing.
    vm.SetSelectedRegionalSourceItem(Market(vm, BingRegionalSource::USA));
    EXPECT_FALSE(Busy(vm));

    // The setter returns with the choice stored and the flags raised, and the sync is still under
    // way. The market flag and the general one are up, but not the resolution one.
    vm.SetSelectedRegionalSourceItem(Market(vm, BingRegionalSource::UK));
    EXPECT_EQ(Data::Settings::BingSettingsContainer()->RegionalDailyImagesSource(), BingRegionalSource::UK);
    EXPECT_TRUE(vm.IsMarketUpdating());
    EXPECT_TRUE(vm.IsSettingsUpdating());
    EXPECT_FALSE(vm.IsResolutionUpdating());
    ASSERT_TRUE(WaitUntil([&] { return !Busy(vm); }));
    EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return copyright.count() > 0; }));
    EXPECT_TRUE(vm.DailyCopyright().contains(QStringLiteral("Lights on the water")));
    // One registration for two setter calls: choosing USA again at the start counted for nothing.
    EXPECT_EQ(vm.registrations, 1);
}

TEST_F(OnlineSourceViewModelTest, AFailedSyncLeavesNoBusyFlag) {
    // The archive answers an error, and a sync that throws.
    server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(500));
    RecordingSource vm(PictureType::Bing);
    vm.SetSelectedRegionalSourceItem(Market(vm, BingRegionalSource::DE));
    ASSERT_TRUE(WaitUntil([&] { return !Busy(vm); }));

    // A sync that fails at once, and one that fails after a while.
    vm.failSync = true;
    // No gate is set, so the sync throws inside this call, and the flags must be down again by the
    // time it returns.
    vm.SetSelectedPictureFormatItem(Format(vm, "best"));
    EXPECT_FALSE(Busy(vm));
    QTimer gate;
    gate.setSingleShot(true);
    vm.gates = {&gate};
    vm.SetSelectedRegionalSourceItem(Market(vm, BingRegionalSource::JP));
    EXPECT_TRUE(vm.IsMarketUpdating());
    // Started only after the flag was seen raised, so the sync is known to be waiting. A zero
    // timeout fires on the next turn of the event loop, which WaitUntil runs.
    gate.start(0);
    ASSERT_TRUE(WaitUntil([&] { return !Busy(vm); }));
    EXPECT_TRUE(vm.DailyCopyright().isEmpty());
}

TEST_F(OnlineSourceViewModelTest, OverlappingUpdatesStayBusyUntilTheLastEnds) {
    ServeArchive();
    RecordingSource vm(PictureType::Bing);
    QTimer first, second;
    first.setSingleShot(true);
    second.setSingleShot(true);
    // Gates are handed out in the order syncs start: the market change waits on first, the format
    // change on second.
    vm.gates = {&first, &second};
    vm.SetSelectedRegionalSourceItem(Market(vm, BingRegionalSource::FR));
    vm.SetSelectedPictureFormatItem(Format(vm, "best"));
    EXPECT_TRUE(vm.IsMarketUpdating());
    EXPECT_TRUE(vm.IsResolutionUpdating());
    first.start(0);
    // The registration follows a finished sync, so a count of one tells that the first sync has
    // ended while the second is still held.
    ASSERT_TRUE(WaitUntil([&] { return vm.registrations == 1; }));
    // The first one ended; the second still runs.
    EXPECT_TRUE(vm.IsSettingsUpdating());
    // The market's own sync is over, yet its flag stays up: the flags come down together when the
    // last update ends. With two running, the first end clears nothing and the second clears all
    // three.
    EXPECT_TRUE(vm.IsMarketUpdating());
    second.start(0);
    ASSERT_TRUE(WaitUntil([&] { return !Busy(vm); }));
    EXPECT_EQ(vm.registrations, 2);
}

TEST_F(OnlineSourceViewModelTest, ResolutionChoicesStoreTheirKeyAndSize) {
    // Each key differs from the one before it, so every pass is a real change; choosing the same
    // item twice would start no sync.
    struct Case {
        const char* key;
    } cases[] = {{"best_nowatermark"}, {"auto"}, {"best"}};
    ServeArchive();
    RecordingSource vm(PictureType::Bing);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto* item = Format(vm, c.key);
        ASSERT_NE(item, nullptr);
        vm.SetSelectedPictureFormatItem(item);
        auto* bing = Data::Settings::BingSettingsContainer();
        EXPECT_EQ(bing->PictureQualityLevelKey(), QLatin1String(c.key));
        EXPECT_EQ(bing->OptimalPictureSize(),
                  Imaging::Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(QLatin1String(c.key)).Size());
        EXPECT_TRUE(vm.IsResolutionUpdating());
        // Waits for this sync to end before the next pass, so that the resolution flag seen there
        // comes from its own change.
        ASSERT_TRUE(WaitUntil([&] { return !Busy(vm); }));
    }
}

TEST_F(OnlineSourceViewModelTest, OptionSettersStoreAndRegisterTheTask) {
    RecordingSource vm(PictureType::WindowsSpotlight);
    auto* container = Data::Settings::WinSpotlightSettingsContainer();
    // Records the order of the two signals. Whoever reacts to the new selection must already find
    // the customized state up to date.
    QStringList order;
    QObject::connect(&vm, &OnlineSourceViewModel::isTimeForAlertCustomizedChanged, [&] { order << "customized"; });
    QObject::connect(&vm, &OnlineSourceViewModel::selectedTimeItemChanged, [&] { order << "selected"; });
    vm.SetSelectedTimeItem(vm.TimeAlerts().at(1));
    EXPECT_EQ(order, (QStringList{"customized", "selected"}));
    EXPECT_EQ(container->AlertSelectedOption(), TimeAlertOption::SpecificTime);
    vm.SetSelectedTimeItem(vm.TimeAlerts().at(1)); // the same item: nothing
    EXPECT_EQ(vm.registrations, 1);

    // Stored as time since midnight: 7:30 is 7 * 60 + 30 = 450 minutes, converted to the
    // container's own unit.
    vm.SetCustomTimeOfDay(QTime(7, 30));
    EXPECT_EQ(container->CustomTimeForAlert(),
              std::chrono::duration_cast<Platform::TimeSpan>(std::chrono::minutes(7 * 60 + 30)));
    EXPECT_EQ(vm.registrations, 2);
    EXPECT_FALSE(Busy(vm)); // no sync for the alert time

    // The banner's rule: off only while alert, auto-save and tile are all off.
    vm.SetIsAutosaveImage(false);
    vm.SetIsThrowAlertWhenNewImageAvailable(false);
    vm.SetIsAppTileUseDailyImage(false);
    EXPECT_FALSE(vm.IsNotLimitedConnectionRequired());
    vm.SetIsAppTileUseDailyImage(true);
    EXPECT_TRUE(container->IsAppTileUseDailyImage());
    EXPECT_TRUE(vm.IsNotLimitedConnectionRequired());
    // No picture stored: the tile is drawn at once.
    EXPECT_EQ(vm.tiles, 1);
    // Turning the option off draws the tile again as well, so the count goes from one to two.
    vm.SetIsAppTileUseDailyImage(false);
    EXPECT_EQ(vm.tiles, 2);
}

TEST_F(OnlineSourceViewModelTest, TheTileIsDrawnOnceThePictureIsPrepared) {
    ServeArchive();
    RecordingSource vm(PictureType::Bing);
    // The sync comes first to give the archive a current picture. With none stored the tile would
    // be drawn at once, as the case above shows.
    vm.SetSelectedRegionalSourceItem(Market(vm, BingRegionalSource::UK));
    ASSERT_TRUE(WaitUntil([&] { return !Busy(vm); }));
    auto current = Data::Settings::BingSettingsContainer()->CurrentImage();
    ASSERT_TRUE(current);
    vm.SetIsAppTileUseDailyImage(true);
    // Not synchronously: only after the picture's files are made.
    EXPECT_EQ(vm.tiles, 0);
    ASSERT_TRUE(WaitUntil([&] { return vm.tiles == 1; }));
}

TEST_F(OnlineSourceViewModelTest, AnUnreachableFolderIsToldOnceAndReplaced) {
    auto* bing = Data::Settings::BingSettingsContainer();
    const QString gone = PathOf(QStringLiteral("unplugged"));
    // Nothing here creates this path, so the folder check can't reach it.
    bing->SetAutoSaveImagesDirectory({QStringLiteral("$v1-gone"), gone});
    bing->SetIsAutoSaveImage(true);
    RecordingSource vm(PictureType::Bing);
    vm.checkFolders = true;
    // Two checks at once (the page refreshed while the first ran).
    auto first = vm.ValidateFolder();
    auto second = vm.ValidateFolder();
    Platform::WaitFor(std::move(first));
    Platform::WaitFor(std::move(second));
    ASSERT_EQ(messages_.size(), 1) << messages_.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages_.first().contains(gone));
    // The default folder took its place.
    ASSERT_NE(vm.AutosaveImagesDirectory(), nullptr);
    EXPECT_NE(vm.AutosaveImagesDirectory()->directoryPath(), gone);
    EXPECT_TRUE(QDir(vm.AutosaveImagesDirectory()->directoryPath()).exists());
}

TEST_F(OnlineSourceViewModelTest, FolderCheckWithoutAutosaveOrFolderDoesNothing) {
    auto* bing = Data::Settings::BingSettingsContainer();
    bing->SetIsAutoSaveImage(false);
    RecordingSource vm(PictureType::Bing);
    // The directory object exists even when no folder is chosen; only its path is empty.
    ASSERT_TRUE(vm.AutosaveImagesDirectory()->directoryPath().isEmpty());
    Platform::WaitFor(vm.ValidateFolder());
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(vm.AutosaveImagesDirectory()->directoryPath().isEmpty());

    // Turning auto-save on adopts the default folder without a message.
    vm.checkFolders = true;
    vm.SetIsAutosaveImage(true);
    ASSERT_TRUE(WaitUntil([&] { return !vm.AutosaveImagesDirectory()->directoryPath().isEmpty(); }));
    // The path can be filled in while the check is still running, so the message list is judged
    // only after the check has ended.
    ASSERT_TRUE(WaitUntil([&] { return !vm.IsValidatingFolder(); }));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(OnlineSourceViewModelTest, PictureEventsOfOtherSourcesOrAfterDisposeChangeNothing) {
    ServeArchive();
    RecordingSource vm(PictureType::WindowsSpotlight);
    QSignalSpy copyright(&vm, &OnlineSourceViewModel::dailyCopyrightChanged);
    // The archive's new picture is not Spotlight's.
    RecordingSource bing(PictureType::Bing);
    // This really changes the archive's picture, which raises the shared picture events. The
    // Spotlight model hears the same events and must ignore them, so its spy stays at zero.
    bing.SetSelectedRegionalSourceItem(Market(bing, BingRegionalSource::UK));
    ASSERT_TRUE(WaitUntil([&] { return !Busy(bing) && !bing.DailyCopyright().isEmpty(); }));
    EXPECT_EQ(copyright.count(), 0);

    bing.Dispose();
    bing.Dispose();
    EXPECT_TRUE(bing.IsDisposed());
    const QString shown = bing.DailyCopyright();
    // Raised by hand with a real Bing picture, the kind of event a live model would act on.
    // Processing the events afterwards gives any queued reaction its chance to run before the text
    // is compared.
    Data::Pictures::PictureChangingEventArgs args;
    args.Picture = Data::Settings::BingSettingsContainer()->CurrentImage();
    Data::SettingsEvents::PictureChanging().Raise(args);
    QCoreApplication::processEvents();
    EXPECT_EQ(bing.DailyCopyright(), shown);
    // Setters of a disposed model write nothing.
    bing.SetIsAutosaveImage(!bing.IsAutosaveImage());
    // The one registration is from the market change above; the setter called after disposal added
    // none.
    EXPECT_EQ(bing.registrations, 1);
}

TEST_F(OnlineSourceViewModelTest, AMissingSavedCopyIsForgotten) {
    ServeArchive();
    Data::Settings::BingSettingsContainer()->SetIsAutoSaveImage(true);
    RecordingSource vm(PictureType::Bing);
    vm.SetSelectedRegionalSourceItem(Market(vm, BingRegionalSource::UK));
    // With auto-save on, the path of the saved copy appears after the sync, perhaps later than the
    // flags clear, so both are waited for.
    ASSERT_TRUE(WaitUntil([&] { return !Busy(vm) && !vm.LocalFilePath().isEmpty(); }));
    // Deleted behind the model, which still holds the path. Only the attempt to open it finds the
    // file gone and clears the path.
    QFile::remove(vm.LocalFilePath().toLocalFile());
    Platform::WaitFor(vm.OpenFileInExplorerAsync());
    EXPECT_TRUE(vm.LocalFilePath().isEmpty());
}

} // namespace

namespace {

// The viewer link goes off while the viewer is being made and comes back when
// no viewer comes: its model failed, or there was none to show.
TEST_F(OnlineSourceViewModelTest, TheViewerLinkComesBackWhenNoViewerOpens) {
    // The hook is global to the process, so its value is kept here and put back when the test
    // ends, even after a failed check.
    Brightmere::Test::KeptValue kept(Quorvel::BrightmereApp::Services::NavigationService::Hooks().CreatePictureViewModelAsync);
    RecordingSource vm(PictureType::Bing);
    const struct {
        const char* name;
        bool fails;
    } cases[] = {{"no model", false}, {"the model failed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fails = c.fails;
        Quorvel::BrightmereApp::Services::NavigationService::Hooks().CreatePictureViewModelAsync =
            [fails](PictureType, std::shared_ptr<Data::Pictures::IPicture>) -> QCoro::Task<QVariant> {
            // The lambda is itself a coroutine, so its capture lives in the closure and not in the
            // coroutine's frame. The closure stays in the hook until the next case replaces it,
            // after this task has been waited for.
            if (fails) throw std::runtime_error("no viewer");
            co_return QVariant();
        };
        auto preview = vm.PicturePreviewAction(QVariant());
        if (fails) {
            // The failure is passed on to the caller and not swallowed, and the link must still be
            // enabled afterwards, just as when no model comes.
            EXPECT_ANY_THROW(Platform::WaitFor(std::move(preview)));
        } else {
            Platform::WaitFor(std::move(preview));
        }
        EXPECT_TRUE(vm.IsShowHistoryButtonEnabled());
    }
}

} // namespace
