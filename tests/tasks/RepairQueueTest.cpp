// The two health checks that repair, run side by side as the health engine
// runs them, with every write to the settings store logged by the store's
// own database.
#include <QDir>
#include <gtest/gtest.h>

#include "core/Health/HealthEngine.h"
#include "data/Settings.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/WaitFor.h"
#include "tasks/Startup.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/PrivateBus.h"
#include "tests/tasks/ReachabilityProvider.h"
#include "tests/tasks/TaskHostProcess.h"

using namespace Quorvel::BrightmereApp;

namespace {

// Every insert or update of a setting, in the order the store made them.
class WriteLog {
public:
    WriteLog() : db_(QDir(Platform::Paths::ConfigDir()).filePath(QStringLiteral("local.db"))) {
        db_.Exec("CREATE TABLE write_log(n INTEGER PRIMARY KEY AUTOINCREMENT, container TEXT, key TEXT)");
        db_.Exec("CREATE TRIGGER log_insert AFTER INSERT ON settings BEGIN "
                 "INSERT INTO write_log(container, key) VALUES(new.container, new.key); END");
        db_.Exec("CREATE TRIGGER log_update AFTER UPDATE ON settings BEGIN "
                 "INSERT INTO write_log(container, key) VALUES(new.container, new.key); END");
    }
    std::vector<std::pair<QString, QString>> Writes() {
        std::vector<std::pair<QString, QString>> out;
        auto st = db_.Prepare("SELECT container, key FROM write_log ORDER BY n");
        while (st.Step()) out.emplace_back(st.Text(0), st.Text(1));
        return out;
    }

private:
    Platform::Sqlite::Database db_;
};

class RepairQueueTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        bus.emplace();
        host.emplace(QStringLiteral("/bin/true"));
        ASSERT_TRUE(host->Serving());
        Tasks::Startup::Initialize();
        Imaging::Pictures::PictureLoader::SetProviderFactory(
            [](Data::Pictures::PictureType type, std::optional<Data::Enums::PersonalizationTarget>) {
                return std::make_shared<Brightmere::Test::ReachabilityProvider>(type, true);
            });
    }
    void TearDown() override {
        Imaging::Pictures::PictureLoader::SetProviderFactory(nullptr);
        host.reset();
        bus.reset();
        AppDataHomeTest::TearDown();
    }
    std::optional<Brightmere::Test::PrivateBus> bus;
    std::optional<Brightmere::Test::TaskHostProcess> host;
};

} // namespace

// The archive saves its pictures but has no folder yet: the file-system
// check gives it its default one while the forced background-tasks check
// registers every task anew. Each repair's writes come in one piece.
TEST_F(RepairQueueTest, TheRepairsOfTwoChecksDoNotInterleave) {
    ASSERT_TRUE(QDir().mkpath(Home().Home() + QStringLiteral("/Pictures"))); // where the default folder goes
    auto* bing = Data::Settings::BingSettingsContainer();
    bing->SetIsAutoSaveImage(true);
    const auto unset = bing->AutoSaveImagesDirectory(); // the default entry, with no folder behind it
    WriteLog log;

    const auto states = Platform::WaitFor(Core::Health::HealthEngine::CheckIssuesAsync(true, false));
    ASSERT_EQ(states.value(Core::Health::HealthRule::FileSystemAccess), Core::Health::HealthState::Good);
    ASSERT_EQ(states.value(Core::Health::HealthRule::BackgroundTasks), Core::Health::HealthState::Good);
    EXPECT_NE(bing->AutoSaveImagesDirectory(), unset);

    // Each write as the repair it belongs to: F the folder, T the tasks.
    QString sequence;
    for (const auto& [container, key] : log.Writes()) {
        if (key == QLatin1String("AutosaveImagesDirectory")) sequence += QLatin1Char('F');
        else if (container == QLatin1String("TasksSettings")) sequence += QLatin1Char('T');
    }
    ASSERT_TRUE(sequence.contains('F')) << sequence.toStdString();
    ASSERT_GE(sequence.count('T'), 2) << sequence.toStdString();
    const auto firstF = sequence.indexOf('F'), lastF = sequence.lastIndexOf('F');
    const auto firstT = sequence.indexOf('T'), lastT = sequence.lastIndexOf('T');
    EXPECT_TRUE(lastF < firstT || lastT < firstF) << sequence.toStdString();
}
