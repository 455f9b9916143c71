#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include "SyncTestSupport.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Tasks/TaskHostProtocol.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Platform::Tasks::BackgroundTaskCancellationReason;
using Platform::Tasks::CancellationLine;

namespace {

QStringList TemporaryFilesIn(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (Platform::Storage::IsTemporaryFileName(name)) found << name;
    return found;
}

} // namespace

// A run cancelled while a picture is on its way, by the host's cancel line or
// by SIGTERM, ends its process with nothing of the download left behind; the
// start-up sweep is only for processes that were killed.
TEST_F(SyncTaskTest, ARunCancelledWhileDownloadingRemovesItsTemporaryFile) {
    Show(PersonalizationTarget::Background, PictureSourceOption::Bing);
    // The task process keeps the real time: the archive's picture is today's.
    Json answer = Fixture("bing_archive.json");
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    answer["images"][0]["startdate"] = start.toString(QStringLiteral("yyyyMMdd")).toStdString();
    answer["images"][0]["fullstartdate"] = start.toString(QStringLiteral("yyyyMMddHHmm")).toStdString();
    answer["images"][0]["enddate"] = start.addDays(1).toString(QStringLiteral("yyyyMMdd")).toStdString();
    ServeArchive(answer);
    FixtureResponse slow = FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg");
    slow.dripEveryMs = 100; // still under way when the run is cancelled
    Archive(QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg"), slow);
    const QString folder = Folder("Bing");
    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "cancel line");
        QProcess task;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY")); // the stored display size serves
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        task.setProcessEnvironment(env);
        task.setProcessChannelMode(QProcess::ForwardedChannels);
        task.start(QStringLiteral(TASK_PROGRAM),
                   {QStringLiteral("Quorvel.BrightmereApp.Tasks.PicturesSyncBackgroundTask")});
        ASSERT_TRUE(task.waitForStarted());
        ASSERT_TRUE(WaitUntil([&] { return !TemporaryFilesIn(folder).isEmpty(); }, 60000))
            << "the run ended first: " << task.exitCode();
        if (bySignal) task.terminate();
        else task.write(CancellationLine::Encode(BackgroundTaskCancellationReason::Abort));
        ASSERT_TRUE(task.waitForFinished(30000));
        EXPECT_EQ(task.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(TemporaryFilesIn(folder), QStringList());
        EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
    }
}
