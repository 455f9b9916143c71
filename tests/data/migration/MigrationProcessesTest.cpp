#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

#include "tests/data/migration/MigrationTestSupport.h"
#include "tests/platform/AppDataTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::DataMigration;
using Brightmere::Test::MigrationTest;
using Brightmere::Test::ReadJournal;
using Brightmere::Test::RecordingRegistry;
using Brightmere::Test::StepScript;
using Brightmere::Test::StoreVersion;

namespace {
QString Shared(const QString& name) { return qEnvironmentVariable("HOME") + QLatin1Char('/') + name; }
} // namespace

// The second process of the test below; run only through StartPeer. It says
// when it is about to migrate, then migrates into the shared journal.
TEST(AppDataPeer, DISABLED_Run) {
    QFile(Shared("peer-ready")).open(QIODevice::WriteOnly);
    Platform::WaitFor(DataMigrationEngine::MigrateAsync({}, RecordingRegistry(Shared("journal.txt"))));
}

TEST_F(MigrationTest, TwoProcessesMigratingAtOnceRunEveryStepOnce) {
    StoreVersion(20);
    const QString sharedJournal = Shared("journal.txt");
    // This process's first step holds its run until the peer is on its way in.
    StepScript waiting;
    waiting.waitForFile = Shared("peer-ready");
    QCoro::Task<> run =
        DataMigrationEngine::MigrateAsync({}, RecordingRegistry(sharedJournal, {{"V0021_PreMigration", waiting}}));

    std::unique_ptr<QProcess> peer(Brightmere::Test::StartPeer(nullptr, "migrate"));
    ASSERT_TRUE(peer && peer->waitForStarted());
    Platform::WaitFor(std::move(run));
    ASSERT_TRUE(Brightmere::Test::FinishedWell(peer.get()));

    QStringList journal = ReadJournal(sharedJournal);
    EXPECT_EQ(journal.size(), 36);
    EXPECT_EQ(journal.removeDuplicates(), 0);
    EXPECT_EQ(journal.front(), "V0021_PreMigration 20");
    EXPECT_EQ(StoredVersion(), 45u);
}
