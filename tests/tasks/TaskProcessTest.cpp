// brightmere-task as a process of its own, by hand and started by the host.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "platform/Analytics/AnalyticsClient.h"
#include "platform/Analytics/LogQueue.h"
#include "platform/Paths.h"
#include "platform/Storage/NamedLock.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WallpaperServices.h"
#include "tests/tasks/TaskHostProcess.h"

#include <nlohmann/json.hpp>

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Json = nlohmann::json;

namespace {
const QString kPrefix = QStringLiteral("Quorvel.BrightmereApp.Tasks.");

// A session without a display, so every run keeps the stored display size.
QProcessEnvironment TaskEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

struct TaskProcess {
    QProcess process;
    explicit TaskProcess(const QStringList& args, QProcessEnvironment env = TaskEnvironment()) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.start(QStringLiteral(TASK_PROGRAM), args);
    }
    ~TaskProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool Ends() { return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit; }
};

QString EndReason(const Data::Containers::ITasksSettingsContainer::Record& record) {
    return record ? record->at(QStringLiteral("LastRunEndReason")).toString() : QString();
}

// The ".Run" events the task processes queued for sending.
std::vector<Json> RunEvents(const std::string& registration) {
    std::vector<Json> out;
    Platform::Analytics::LogQueue queue(Platform::Analytics::AnalyticsClient::QueuePath());
    for (const auto& e : queue.Oldest({Platform::Analytics::Service::Analytics}, 500)) {
        const Json log = Json::parse(e.body.toStdString());
        if (log.value("type", "") == "event" && log.value("name", "") == registration + ".Run") out.push_back(log);
    }
    return out;
}

class TaskProcessTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        bus_.emplace();
        // The store exists before any process of a case opens it.
        Platform::AppData::ApplicationData::Current().Version();
    }
    void TearDown() override {
        bus_.reset();
        AppDataHomeTest::TearDown();
    }
    std::optional<PrivateBus> bus_;
};
} // namespace

TEST_F(TaskProcessTest, ARunByHandDoesOneRunAndWritesItsRecord) {
    TaskProcess task({kPrefix + QStringLiteral("CheckUpdatesBackgroundTask")});
    ASSERT_TRUE(task.Ends()) << task.process.readAllStandardError().toStdString();
    EXPECT_EQ(task.process.exitCode(), 0);
    const auto record = Data::Settings::TasksSettingsContainer()->BackgroundTaskCheckUpdates();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->at(QStringLiteral("Name")).toString(), "CheckUpdatesBackgroundTask");
    EXPECT_EQ(EndReason(record), "Succeeded"); // no maker's server in this build, no issue on a new profile
    EXPECT_GT(record->at(QStringLiteral("LastRun")).toDateTime(), QDateTime::currentDateTime().addSecs(-300));
    const auto events = RunEvents("CheckUpdatesBackgroundTask");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["properties"]["Status"], "Succeeded");
}

TEST_F(TaskProcessTest, ADisplayNameLeftFromAnEndedSessionDoesNotStopTheRun) {
    const struct {
        const char* variable;
        const char* value;
    } cases[] = {{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", "wayland-gone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        QProcessEnvironment env = TaskEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the session's own display server, which is gone
        env.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
        TaskProcess task({kPrefix + QStringLiteral("CheckUpdatesBackgroundTask")}, env);
        ASSERT_TRUE(task.Ends());
        EXPECT_EQ(task.process.exitCode(), 0);
    }
    EXPECT_EQ(EndReason(Data::Settings::TasksSettingsContainer()->BackgroundTaskCheckUpdates()), "Skipped");
}

// A display server that is there but never answers (a socket of that name
// that is no server's): runs that never read the display's size do not
// reach for it, so they end as they would without one.
TEST_F(TaskProcessTest, ARunThatNeverReadsTheDisplaySizeLeavesTheDisplayServerAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString socket = folder.filePath(QStringLiteral("wayland-0"));
    QFile file(socket);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const char* classes[] = {"CheckUpdatesBackgroundTask", "UpdatedBackgroundTask"};
    for (const char* name : classes) {
        SCOPED_TRACE(name);
        QProcessEnvironment env = TaskEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        TaskProcess task({kPrefix + QString::fromLatin1(name)}, env);
        ASSERT_TRUE(task.Ends());
        EXPECT_EQ(task.process.exitCode(), 0);
    }
}

TEST_F(TaskProcessTest, ACommandLineItCannotRunFailsClearlyAndTouchesNothing) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{kPrefix + QStringLiteral("WallpaperBackgroundTask")}, "is not an entry point"},
        {{QStringLiteral("SlideshowBackgroundTask")}, "is not an entry point"},
        {{kPrefix + QStringLiteral("SlideshowBackgroundTask"), QStringLiteral("--trigger"),
          QStringLiteral("sometimes")},
         "unknown trigger"},
        {{}, "Usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        TaskProcess task(c.args);
        ASSERT_TRUE(task.Ends());
        EXPECT_EQ(task.process.exitCode(), 2);
        EXPECT_NE(task.process.readAllStandardError().indexOf(c.message), -1);
    }
    EXPECT_FALSE(Data::Settings::TasksSettingsContainer()->BackgroundTaskSlideshow());
}

TEST_F(TaskProcessTest, SigtermEndsARunningRunAsCancelled) {
    // The run waits for the data migration, which another process holds.
    Platform::Storage::NamedLock migration(QStringLiteral("data-migration"), 1);
    ASSERT_TRUE(migration.TryAcquire());
    TaskProcess task({kPrefix + QStringLiteral("SlideshowBackgroundTask"), QStringLiteral("--registration"),
                      QStringLiteral("SlideshowBackgroundTask_UserPresent"), QStringLiteral("--trigger"),
                      QStringLiteral("system:UserPresent")});
    auto* tasks = Data::Settings::TasksSettingsContainer();
    ASSERT_TRUE(WaitUntil([&] { return EndReason(tasks->BackgroundTaskSlideshow()) == "Running"; }, 30000))
        << task.process.readAllStandardError().toStdString();
    task.process.terminate();
    ASSERT_TRUE(task.Ends());
    EXPECT_EQ(task.process.exitCode(), 0);
    EXPECT_EQ(EndReason(tasks->BackgroundTaskSlideshow()), "Cancelled");
    const auto events = RunEvents("SlideshowBackgroundTask_UserPresent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["properties"]["Status"], "Cancelled");
    EXPECT_EQ(events[0]["properties"]["Reason"], "Terminating");
}

TEST_F(TaskProcessTest, TheHostStartsTheRunAndItsStopCancelsIt) {
    Platform::Storage::NamedLock migration(QStringLiteral("data-migration"), 1);
    ASSERT_TRUE(migration.TryAcquire());
    // A new profile: the host's start fires the pre-installed task's first run.
    TaskHostProcess host(QStringLiteral(TASK_PROGRAM), TaskEnvironment());
    ASSERT_TRUE(host.Serving());
    auto* tasks = Data::Settings::TasksSettingsContainer();
    ASSERT_TRUE(WaitUntil([&] { return EndReason(tasks->BackgroundTaskPreInstalled()) == "Running"; }, 30000));

    host.Process().terminate(); // the session ends: the host cancels its runs and waits for them
    ASSERT_TRUE(host.Process().waitForFinished(30000));
    EXPECT_EQ(host.Process().exitCode(), 0);
    EXPECT_EQ(EndReason(tasks->BackgroundTaskPreInstalled()), "Cancelled");
    const auto events = RunEvents("PreInstalledBackgroundTask");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["properties"]["Reason"], "Terminating");
}

// What the host fires is the real program's: the first run of a profile is
// the pre-installed task (once), a changed version the updated task. A
// profile with nothing to sync yet counts as a first run done.
TEST_F(TaskProcessTest, TheHostsFirstRunAndVersionChangeRunTheirTasks) {
    auto* tasks = Data::Settings::TasksSettingsContainer();
    auto lastRun = [](const Data::Containers::ITasksSettingsContainer::Record& record) {
        return record ? record->at(QStringLiteral("LastRun")).toDateTime() : QDateTime();
    };
    // The host's own state: its registrations, the version it saw last, the first run made.
    const QString statePath = Platform::Paths::LocalFolder() + QStringLiteral("/taskhost/registrations.json");
    auto state = [&statePath] {
        QFile file(statePath);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    };
    {
        TaskHostProcess host(QStringLiteral(TASK_PROGRAM), TaskEnvironment());
        ASSERT_TRUE(host.Serving());
        ASSERT_TRUE(WaitUntil([&] { return state().value(QStringLiteral("FirstRunDone")).toBool(); }, 30000));
        EXPECT_EQ(EndReason(tasks->BackgroundTaskPreInstalled()), "Succeeded");
        QStringList names;
        for (const auto& r : Platform::Tasks::BackgroundTaskRegistration::AllTasks()) names << r.Name;
        EXPECT_TRUE(names.contains("ToastActivationTypeBackgroundTask")) << names.join(',').toStdString();
        EXPECT_TRUE(names.contains("CheckUpdatesBackgroundTask")) << names.join(',').toStdString();
        host.Process().terminate();
        ASSERT_TRUE(host.Process().waitForFinished(30000));
    }
    const QDateTime firstRun = lastRun(tasks->BackgroundTaskPreInstalled());
    EXPECT_FALSE(tasks->BackgroundTaskUpdated());

    // The host last saw an older release.
    QJsonObject root = state();
    root.insert(QStringLiteral("LastSeenVersion"), QStringLiteral("0.0.1"));
    QFile file(statePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();

    TaskHostProcess host(QStringLiteral(TASK_PROGRAM), TaskEnvironment());
    ASSERT_TRUE(host.Serving());
    ASSERT_TRUE(WaitUntil([&] { return EndReason(tasks->BackgroundTaskUpdated()) == "Succeeded"; }, 30000))
        << EndReason(tasks->BackgroundTaskUpdated()).toStdString();
    EXPECT_EQ(lastRun(tasks->BackgroundTaskPreInstalled()), firstRun); // not again
}

// Run by hand, each run says on standard error how it ended; a run the
// fifteen-minute rule held back says it was not due, never that it succeeded.
TEST_F(TaskProcessTest, ARunByHandSaysHowItEndedOrThatItWasNotDue) {
    const QString entry = kPrefix + QStringLiteral("SlideshowBackgroundTask");
    {
        TaskProcess task({entry});
        ASSERT_TRUE(task.Ends());
        EXPECT_EQ(task.process.exitCode(), 0);
        const QString err = QString::fromUtf8(task.process.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("SlideshowBackgroundTask: Succeeded"))) << err.toStdString();
    }
    TaskProcess again({entry});
    ASSERT_TRUE(again.Ends());
    EXPECT_EQ(again.process.exitCode(), 0);
    const QString err = QString::fromUtf8(again.process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("SlideshowBackgroundTask: not due, the last run was 0 minutes ago and "
                                            "runs are at least 15 minutes apart")))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Succeeded"))) << err.toStdString();
}

namespace {
// A user's slideshow of one folder with one real picture on the desktop
// background, run by hand on KDE.
struct KdeSlideshowRun {
    explicit KdeSlideshowRun(const TempHome& home) {
        const QString folder = home.MakeDir(QStringLiteral("Holidays"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/beach.jpg"), "JPEG"));
        auto* background = Data::Settings::BackgroundSettingsContainer();
        Core::Storage::FolderMap folders;
        folders.insert(QStringLiteral("$v1-") + folder, folder);
        background->SetSlideshowDirectories(folders);
        background->SetSelectedOption(Data::Pictures::PictureSourceOption::Slideshow);
        Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(Data::Pictures::PictureSourceOption::System);
        QProcessEnvironment env = TaskEnvironment();
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        task.emplace(QStringList{kPrefix + QStringLiteral("SlideshowBackgroundTask")}, env);
        EXPECT_TRUE(task->Ends());
        err = QString::fromUtf8(task->process.readAllStandardError());
    }
    std::optional<TaskProcess> task;
    QString err;
};
} // namespace

// KDE whose shell is not running and no desktop portal: the slideshow's run
// fails with one line naming both, and the process exits as failed.
TEST_F(TaskProcessTest, WithoutTheDesktopsWallpaperServiceTheRunFailsWithOneClearLine) {
    KdeSlideshowRun run(Home());
    EXPECT_EQ(run.task->process.exitCode(), 1);
    const QStringList lines = run.err.split(u'\n').filter(QStringLiteral("cannot be set"));
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("org.kde.plasmashell is not on the session bus")))
        << run.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("org.freedesktop.portal.Desktop is not on the session bus")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("SlideshowBackgroundTask: Failed"))) << run.err.toStdString();
}

// The same KDE with a desktop portal on the bus: the portal gets the picture.
TEST_F(TaskProcessTest, WithoutThePlasmaShellThePortalGetsThePicture) {
    WallpaperService portal(*bus_, QStringLiteral("portal"));
    KdeSlideshowRun run(Home());
    EXPECT_EQ(run.task->process.exitCode(), 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("SlideshowBackgroundTask: Succeeded"))) << run.err.toStdString();
    const QJsonArray calls = portal.Calls();
    ASSERT_EQ(calls.size(), 1);
    const QJsonObject call = calls[0].toObject();
    EXPECT_TRUE(call[QStringLiteral("file")].toString().startsWith(Platform::Paths::LocalFolder() +
                                                                   QStringLiteral("/Wallpaper/")))
        << call[QStringLiteral("file")].toString().toStdString();
    EXPECT_EQ(call[QStringLiteral("options")].toObject()[QStringLiteral("set-on")].toString(),
              QStringLiteral("background"));
}
