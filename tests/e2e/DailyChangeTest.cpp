// A daily change with the window closed, from end to end: the real task host
// on a private session fires a new profile's first run; its task process
// fetches the day's archive picture from a loopback server standing for the
// archive and the Spotlight service, fits it, hands it to the desktop and
// announces it; pressing the notification's save button then has the host
// start the notification-action task, which saves the picture.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "data/Settings.h"
#include "imaging/helpers/ImagingCodec.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Analytics/AnalyticsClient.h"
#include "platform/Analytics/LogQueue.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Paths.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/HostRuns.h"
#include "tests/e2e/LoopbackArchive.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/imaging/PictureKindsSupport.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/GnomeDesktop.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"
#include "tests/tasks/TaskHostProcess.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Containers::ITasksSettingsContainer;
using Data::Pictures::PictureSourceOption;

// A run on a loaded machine: downloads, fits and encodes of a UHD picture.
constexpr int kRunMs = 200000;
constexpr int kActionMs = 60000;

const QByteArray kArchivePicturePath = LoopbackArchive::kPicturePath;
const QByteArray kPlacementPath = "/v3/Delivery/Placement";

const QString kEntryPrefix = QStringLiteral("Quorvel.BrightmereApp.Tasks.");
const QString kBingSave = QStringLiteral("bing-save");
const QString kSpotlightSave = QStringLiteral("winspotlight-save");

// The host's registrations of one task class.
std::vector<QJsonObject> RegistrationsOf(const QJsonObject& status, const QString& className) {
    std::vector<QJsonObject> out;
    for (const QJsonValue& v : status.value(QStringLiteral("Registrations")).toArray())
        if (v.toObject().value(QStringLiteral("TaskEntryPoint")).toString() == kEntryPrefix + className)
            out.push_back(v.toObject());
    return out;
}

// The index of the first notification offering the action, or -1.
int WithAction(const std::vector<NotifyCall>& calls, const QString& key) {
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].actions.indexOf(key) % 2 == 0) return int(i);
    return -1;
}

// What the task processes queued for the analytics service, oldest first.
std::vector<Json> QueuedLogs() {
    std::vector<Json> logs;
    Platform::Analytics::LogQueue queue(Platform::Analytics::AnalyticsClient::QueuePath());
    for (const auto& e :
         queue.Oldest({Platform::Analytics::Service::Analytics, Platform::Analytics::Service::Crashes}, 500)) {
        auto log = Json::parse(e.body.toStdString(), nullptr, false);
        if (log.is_object()) logs.push_back(std::move(log));
    }
    return logs;
}

// The failures the task processes reported: "code: type: message" each.
std::vector<std::string> Failures() {
    std::vector<std::string> out;
    for (const auto& log : QueuedLogs()) {
        if (log.value("type", "") != "handledError") continue;
        const auto properties = log.value("properties", Json::object());
        const auto exception = log.value("exception", Json::object());
        out.push_back(properties.value("Code", std::string("?")) + ": " + exception.value("type", std::string()) +
                      ": " + exception.value("message", std::string()));
    }
    return out;
}

// The failures and the runs with their status, to tell why a case failed.
std::string Reports() {
    std::string out;
    for (const auto& failure : Failures()) out += "\n  failure " + failure;
    for (const auto& log : QueuedLogs()) {
        const auto properties = log.value("properties", Json::object());
        if (log.value("type", "") == "event" && properties.contains("Status"))
            out += "\n  " + log.value("name", std::string()) + ": " + properties.value("Status", std::string());
    }
    return out.empty() ? std::string("\n  (nothing reported)") : out;
}

// The user's whole session with GNOME's settings in the temporary home, and
// the Spotlight service on the loopback server too.
class DailyChangeTest : public DesktopSessionTest {
protected:
    void SetUp() override {
        DesktopSessionTest::SetUp();
        desktop_.emplace();
        ServeSpotlight();
    }

    // The session starts its task host on a profile that never ran: no
    // display, so the stored display size holds. Back once the first run and
    // its process have ended.
    void RunTheFirstRun() {
        QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
        session.remove(QStringLiteral("DISPLAY"));
        session.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
        host_.emplace(QStringLiteral(TASK_PROGRAM), session);
        ASSERT_TRUE(host_->Serving());
        auto* tasks = Data::Settings::TasksSettingsContainer();
        ASSERT_TRUE(WaitUntil([&] { return EndedSince(tasks->BackgroundTaskPreInstalled(), started); }, kRunMs))
            << "the first run never ended" << Reports();
        ASSERT_TRUE(HostIdle(kRunMs)) << "the first run's process never ended";
    }

    // One placement item whose landscape asset is served.
    void ServeSpotlight() {
        const QString made = Home().MakeDir(QStringLiteral("made")) + QStringLiteral("/spotlight.jpg");
        Write(Solid(1920, 1080, {30, 120, 200}), made, Format::Jpeg);
        const Json answer = SpotlightAnswer({ServedSpotlightItem(server_, "RE5e2e", ReadBytes(made))});
        server_.Route("GET", kPlacementPath, FixtureResponse::Json(QByteArray::fromStdString(answer.dump())));
    }
};

} // namespace

TEST_F(DailyChangeTest, TheFirstRunShowsTheDaysArchivePictureAndItsSaveButtonSavesIt) {
    // What a user chose: the desktop shows the daily archive in its UHD
    // pictures, and both online sources announce their new pictures.
    auto* background = Data::Settings::BackgroundSettingsContainer();
    auto* bing = Data::Settings::BingSettingsContainer();
    auto* spotlight = Data::Settings::WinSpotlightSettingsContainer();
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    background->SetSelectedOption(PictureSourceOption::Bing);
    bing->SetPictureQualityLevelKey(QStringLiteral("UHD"));
    bing->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
    spotlight->SetIsThrowAlertWhenNewImageAvailableEnabled(true);

    ASSERT_NO_FATAL_FAILURE(RunTheFirstRun());
    auto* tasks = Data::Settings::TasksSettingsContainer();
    const auto preInstalled = tasks->BackgroundTaskPreInstalled();
    EXPECT_EQ(EndReason(preInstalled), QStringLiteral("Succeeded")) << Reports();
    EXPECT_TRUE(preInstalled->at(QStringLiteral("LastRunSucceeded")).toBool());

    // The day's picture was fetched in UHD and kept in the program's folder.
    std::vector<QString> fetched;
    for (const auto& request : server_.RequestsTo(kArchivePicturePath))
        fetched.push_back(QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("id")));
    EXPECT_NE(std::find(fetched.begin(), fetched.end(), archive_->UhdId()), fetched.end());
    const auto picture = bing->CurrentImage();
    ASSERT_NE(picture, nullptr) << Reports();
    const QString kept =
        QDir(QDir(Platform::Paths::LocalFolder()).filePath(picture->RootDirectoryPath())).filePath(picture->FileName());
    ASSERT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    const auto keptImage = Read(kept);
    EXPECT_EQ(keptImage.width(), 3840);
    EXPECT_EQ(keptImage.height(), 2160);

    // The desktop shows it fitted to the display: a file of its own, outside
    // the caches, the whole gradient scaled down.
    const QString shown = GnomeDesktop::ShownBackground();
    ASSERT_FALSE(shown.isEmpty()) << "the desktop was handed nothing" << Reports();
    ASSERT_TRUE(QFileInfo::exists(shown)) << shown.toStdString();
    EXPECT_FALSE(shown.startsWith(Home().CacheHome())) << shown.toStdString();
    EXPECT_NE(shown, kept);
    const auto fitted = Read(shown);
    EXPECT_EQ(fitted.width(), 1920);
    EXPECT_EQ(fitted.height(), 1080);
    EXPECT_LT(Average(fitted, 0, 520, 40, 40)[0], 30);
    EXPECT_GT(Average(fitted, 1880, 520, 40, 40)[0], 225);
    EXPECT_LT(Average(fitted, 940, 0, 40, 40)[1], 30);
    EXPECT_GT(Average(fitted, 940, 1040, 40, 40)[1], 225);

    // Each source's new picture was announced once, with its buttons and the
    // picture's own small preview, and the archive's is marked as announced.
    const auto calls = notifications_->NotifyCalls();
    const int announced = WithAction(calls, kBingSave);
    ASSERT_GE(announced, 0) << "no notification offers the archive picture's save" << Reports();
    const NotifyCall& toast = calls[std::size_t(announced)];
    EXPECT_FALSE(toast.summary.isEmpty());
    EXPECT_TRUE(toast.body.contains(picture->Description())) << toast.body.toStdString();
    EXPECT_FALSE(toast.actions.value(toast.actions.indexOf(kBingSave) + 1).isEmpty()) << "the save button's label";
    const QString preview = QUrl(toast.hints.value(QStringLiteral("image-path")).toString()).toLocalFile();
    EXPECT_TRUE(QFileInfo::exists(preview)) << preview.toStdString();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const NotifyCall& c) { return c.actions.indexOf(kBingSave) % 2 == 0; }),
              1);
    EXPECT_GE(WithAction(calls, kSpotlightSave), 0) << "no notification of the Spotlight picture";
    EXPECT_TRUE(picture->HasNotificationHint());
    EXPECT_TRUE(Failures().empty()) << Reports();

    // Nothing was saved yet: the save is the user's.
    const QString pictures = Platform::Storage::KnownFolders::PicturesLibraryPath();
    auto savedFiles = [&] {
        std::vector<QString> found;
        QDirIterator it(pictures, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) found.push_back(it.next());
        return found;
    };
    EXPECT_TRUE(savedFiles().empty());

    // The host holds the notification-action task's registration that the
    // first run made, and a press on the save button starts it.
    const auto actionTask = RegistrationsOf(HostStatus(), QStringLiteral("ToastActivationTypeBackgroundTask"));
    ASSERT_EQ(actionTask.size(), 1u) << "the first run left no notification-action task registered";
    const QDateTime pressed = QDateTime::currentDateTimeUtc().addSecs(-1);
    notifications_->InvokeAction(toast.id, kBingSave);
    ASSERT_TRUE(WaitUntil([&] { return EndedSince(tasks->BackgroundTaskToastActivation(), pressed); }, kActionMs))
        << "the save was never carried out" << Reports();
    ASSERT_TRUE(HostIdle(kActionMs));
    EXPECT_EQ(EndReason(tasks->BackgroundTaskToastActivation()), QStringLiteral("Succeeded")) << Reports();
    const auto ran = RegistrationsOf(HostStatus(), QStringLiteral("ToastActivationTypeBackgroundTask"));
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].value(QStringLiteral("LastRun")).toString(), QStringLiteral("Succeeded"));

    // The picture is in the auto-save folder, a folder of the user's Pictures,
    // as the very file that was downloaded.
    const auto saved = savedFiles();
    ASSERT_EQ(saved.size(), 1u) << Reports();
    EXPECT_EQ(QFileInfo(QFileInfo(saved[0]).absolutePath()).absolutePath(), QDir(pictures).absolutePath());
    EXPECT_EQ(ReadBytes(saved[0]), ReadBytes(kept));
    EXPECT_TRUE(Failures().empty()) << Reports();
}

TEST_F(DailyChangeTest, AQualityKeyThatNamesNoFormatIsReadAsAutoAndTheDayStillChanges) {
    // Another version's key, or a hand edit, written past the setter.
    auto& roaming = Platform::AppData::ApplicationData::Current().RoamingSettings();
    auto* bing = Data::Settings::BingSettingsContainer();
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    const Platform::SettingsValue stored(QStringLiteral("8K"));
    roaming.Set(QStringLiteral("BingSettings"), QStringLiteral("PictureQualityLevelKey"), stored);

    ASSERT_NO_FATAL_FAILURE(RunTheFirstRun());
    EXPECT_EQ(EndReason(Data::Settings::TasksSettingsContainer()->BackgroundTaskPreInstalled()),
              QStringLiteral("Succeeded"))
        << Reports();

    // The picture of the size "auto" gives for the display, on the desktop.
    const auto picture = bing->CurrentImage();
    ASSERT_NE(picture, nullptr) << Reports();
    EXPECT_TRUE(picture->FileName().contains(QLatin1String("_1920x1080."))) << picture->FileName().toStdString();
    const QString shown = GnomeDesktop::ShownBackground();
    ASSERT_TRUE(QFileInfo::exists(shown)) << "the desktop was handed nothing" << Reports();
    EXPECT_EQ(Read(shown).width(), 1920);
    EXPECT_TRUE(Failures().empty()) << Reports();
    // The stored key is the user's to change: reading it changed nothing.
    EXPECT_EQ(roaming.Lookup(QStringLiteral("BingSettings"), QStringLiteral("PictureQualityLevelKey")), stored);
}

namespace {
// The day's pictures cut short on the way: `true`, a transfer that closes
// before the length it announced; `false`, a file that ends early.
class CutPictureTest : public DailyChangeTest, public ::testing::WithParamInterface<bool> {};
} // namespace

TEST_P(CutPictureTest, ACutArchivePictureIsSaidAsSuchAndNothingOfItIsKept) {
    const bool transferCut = GetParam();
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    Data::Settings::BingSettingsContainer()->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
    archive_->CutPictures(20000, transferCut);
    ASSERT_NO_FATAL_FAILURE(RunTheFirstRun());

    // Said as what happened, and nothing else. (A background run only counts
    // a download that came whole but cannot be read; its log says so.)
    const auto failures = Failures();
    if (transferCut) {
        EXPECT_TRUE(std::any_of(failures.begin(), failures.end(), [](const std::string& f) {
            return f.find("The download is incomplete") != std::string::npos;
        })) << Reports();
    }
    for (const auto& failure : failures) EXPECT_EQ(failure.find("ArgumentNullException"), std::string::npos) << failure;

    // Nothing of the cut picture became the current picture, a file of the
    // picture folder, or the desktop's picture.
    EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
    const QString folder = QDir(Platform::Paths::LocalFolder())
                               .filePath(Data::Settings::GeneralSettingsContainer()->BingPicturesRootDirectoryPath());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << QDir(folder).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_FALSE(GnomeDesktop::ShownBackground().startsWith(Home().Root()));
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutPictureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("TransferClosedShort") : std::string("FileEndsEarly");
                         });
