/*
 * Runs the picture sync task end to end inside a test and exposes what came of it. SetUp points
 * the service hosts at the loopback server, installs the recording desktop and fixes the settings,
 * and a test then adjusts these through the Serve, Show and Block helpers. RunOnce starts the task
 * and waits for its completion signal. Afterwards the test can check the returned outcome, the
 * stored record, the requests the server saw and the targets the desktop was handed. Settings,
 * backend and running-task list are reached through static calls, so TearDown detaches the desktop
 * and clears the list.
 */
#pragma once
// The daily-picture sync against the loopback server playing the archive,
// the Spotlight placement service and its content network, with real
// pictures, real settings in a temporary home and a desktop that records
// what it was handed.
#include <QCryptographicHash>
#include <QUrlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

#include "OnlinePictureSupport.h"
#include "data/Settings.h"
#include "platform/Tasks/BackgroundTaskInstance.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tasks/ABackgroundTask.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tasks/Internal/RunningTasks.h"
#include "tests/support/RecordingWallpaperBackend.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

class SyncTaskTest : public OnlinePictureTest {
protected:
    using PictureType = Quorvel::BrightmereApp::Data::Pictures::PictureType;
    using PictureSourceOption = Quorvel::BrightmereApp::Data::Pictures::PictureSourceOption;
    using TaskExecutionStatus = Quorvel::BrightmereApp::Tasks::Enums::TaskExecutionStatus;
    using SyncTask = Quorvel::BrightmereApp::Tasks::Internal::PicturesSyncBackgroundTask;

    void SetUp() override {
        OnlinePictureTest::SetUp();
        using namespace Quorvel::BrightmereApp;
        // A single arg() call fills all three %1 markers, so each https host maps to the same
        // loopback base URL. The base SetUp has to come first because server_ is used here.
        qputenv("BRIGHTMERE_HOST_MAP", QStringLiteral("https://www.bing.com=%1;https://arc.msn.com=%1;"
                                                      "https://img-prod-cms-rt-microsoft-com.akamaized.net=%1")
                                           .arg(server_.BaseUrl())
                                           .toUtf8());
        // The recording desktop goes in before the first task object below, whose construction
        // triggers the process's start-up.
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop);
        Tasks::Internal::RunningTasks::Clear();
        // The process's start-up comes with the first task object.
        std::make_shared<SyncTask>();
        InstallPictureFactories();

        auto* bing = Data::Settings::BingSettingsContainer();
        // Region and size are pinned to match the picture served below, an EN-US file at
        // 1920x1080.
        bing->SetRegionalDailyImagesSource(Data::Pictures::BingRegionalSource::USA);
        bing->SetOptimalPictureSize(QSizeF(1920, 1080));
        Data::Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(QSizeF(1920, 1080));
        // The casts give both containers one common pointer type, which the braced list needs for
        // its element type to be deduced.
        for (auto* source : {static_cast<Data::Containers::IOnlineSourceSettingsContainer*>(bing),
                             static_cast<Data::Containers::IOnlineSourceSettingsContainer*>(
                                 Data::Settings::WinSpotlightSettingsContainer())})
            source->SetIsAutoSaveImage(false);
        // Both targets start on System, so a test has to pick an online source through Show before
        // it runs the task.
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
        Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
        ServeArchive(Fixture("bing_archive.json"));
        Archive(QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg"),
                FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
    }
    void TearDown() override {
        Quorvel::BrightmereApp::Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
        Quorvel::BrightmereApp::Tasks::Internal::RunningTasks::Clear();
        OnlinePictureTest::TearDown();
    }

    void ServeArchive(const Json& answer) {
        server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Json(QByteArray::fromStdString(answer.dump())));
    }
    // The placement service answers with one item whose asset is a real picture.
    void ServeSpotlight() {
        // The hash and size below are computed from these same bytes, so the landscape entry
        // describes exactly what the server sends.
        const QByteArray asset = Jpeg(1920, 1080, {200, 90, 40});
        const std::string base = "https://img-prod-cms-rt-microsoft-com.akamaized.net/cms/api/am/imageFileData/";
        // The routes carry only the path: the item's URL ending in RESYNC1?ver=1 corresponds to
        // /cms/api/am/imageFileData/RESYNC1 here.
        for (const char* id : {"RESYNC1", "RESYNC1P"})
            server_.Route("GET", QByteArray("/cms/api/am/imageFileData/") + id,
                          FixtureResponse::Bytes(asset, "image/jpeg"));
        const Json item = SpotlightItem([&](Json& p) {
            auto& landscape = p["ad"]["image_fullscreen_001_landscape"];
            landscape["u"] = base + "RESYNC1?ver=1";
            // The digest is base64 of the raw SHA-256 bytes, not hex text, and the size on the
            // next line is a string, not a number.
            landscape["sha256"] = QCryptographicHash::hash(asset, QCryptographicHash::Sha256).toBase64().toStdString();
            landscape["fileSize"] = std::to_string(asset.size());
            p["ad"]["image_fullscreen_001_portrait"]["u"] = base + "RESYNC1P?ver=1";
        });
        Json answer;
        answer["batchrsp"]["ver"] = "1.0";
        answer["batchrsp"]["items"] = Json::array({item});
        server_.Route("GET", "/v3/Delivery/Placement", FixtureResponse::Json(QByteArray::fromStdString(answer.dump())));
    }
    // Any target other than Lockscreen changes the background setting.
    static void Show(Quorvel::BrightmereApp::Data::Enums::PersonalizationTarget target, PictureSourceOption option) {
        using namespace Quorvel::BrightmereApp;
        if (target == Data::Enums::PersonalizationTarget::Lockscreen)
            Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(option);
        else Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(option);
    }
    // Every request that went to one of the two services.
    std::size_t ServiceRequests() const {
        // Picture downloads are not counted; one archive request plus one placement request gives
        // 2.
        return server_.RequestsTo("/HPImageArchive.aspx").size() + server_.RequestsTo("/v3/Delivery/Placement").size();
    }

    // One run started by the time trigger, through the whole run road.
    TaskExecutionStatus RunOnce() {
        using namespace Quorvel::BrightmereApp;
        Tasks::Internal::RunningTasks::Clear();
        // Dropping the stored record lets a second RunOnce in the same test start without the
        // first one's result.
        Data::Settings::TasksSettingsContainer()->SetBackgroundTaskSyncDailyPictures(std::nullopt);
        auto instance = std::make_shared<Platform::Tasks::BackgroundTaskInstance>(
            Platform::Tasks::TaskRunArguments{QStringLiteral("Quorvel.BrightmereApp.Tasks.PicturesSyncBackgroundTask"),
                                              QStringLiteral("PicturesSyncBackgroundTask"),
                                              {},
                                              false});
        // Atomic because the completion may arrive on another thread. It is declared before the
        // subscription, whose callback refers to it, and so outlives that handle.
        std::atomic<bool> completed{false};
        // Subscribing before Run means even an immediate completion is seen.
        auto subscription = instance->Completed().Subscribe([&] { completed = true; });
        auto task = std::make_shared<SyncTask>();
        task->Run(instance);
        // EXPECT is used because ASSERT cannot return from a function with a result; after a
        // timeout the outcome is still read as it stands.
        EXPECT_TRUE(WaitUntil([&] { return completed.load(); }, 60000));
        return task->Outcome();
    }
    static std::optional<Quorvel::BrightmereApp::Tasks::ABackgroundTask> StoredRecord() {
        return Quorvel::BrightmereApp::Tasks::ABackgroundTask::LoadFromLocalSettings(
            Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->BackgroundTaskSyncDailyPictures());
    }
    // The pictures the desktop was handed, by target.
    std::vector<RecordingWallpaperBackend::WallpaperTarget> Handed() const {
        // Targets stay in call order and repeats are kept, so a desktop set twice appears twice.
        std::vector<RecordingWallpaperBackend::WallpaperTarget> out;
        for (const auto& call : desktop->calls) out.push_back(call.target);
        return out;
    }
    // No folder to save into at all: no choice and no Pictures folder.
    void BlockAutoSave() {
        Quorvel::BrightmereApp::Data::Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory(
            {QStringLiteral("$v1-default"), std::nullopt});
        // An ordinary file takes the name Pictures, so no folder can be created there, and it
        // stays on disk after the QFile closes. Auto-save itself remains off from SetUp until a
        // test turns it on.
        QFile blocker(Home().Home() + QStringLiteral("/Pictures"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    // GoogleTest builds a new fixture object for each test, so the recorded calls start empty
    // every time.
    std::shared_ptr<RecordingWallpaperBackend> desktop = std::make_shared<RecordingWallpaperBackend>();
};

} // namespace Brightmere::Test
