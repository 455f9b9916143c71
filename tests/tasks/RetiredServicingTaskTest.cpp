#include <QDBusConnectionInterface>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

#include "platform/Clock.h"
#include "platform/TaskHost/RegistrationStore.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/Tasks/TaskEntryPoints.h"
#include "tests/data/migration/ContainerNames.h"
#include "tests/data/migration/OldStoreFixture.h"
#include "tests/tasks/TaskHostProcess.h"

using namespace Brightmere::Test;
using namespace Brightmere::Test::Containers;
using namespace Quorvel::BrightmereApp::Platform;
using Quorvel::BrightmereApp::Platform::Tasks::BackgroundTaskRegistration;
using Quorvel::BrightmereApp::Platform::Tasks::TaskEntryPoints;

namespace {

const QString kStep = QStringLiteral("V0040_BackgroundTasksMigration");

// An older release's profile on a private bus: its settings store, and the
// task host started over the registrations that release left in the host's
// own store.
class RetiredServicingTaskTest : public OldStoreTest {
protected:
    void SetUp() override {
        OldStoreTest::SetUp();
        bus_.emplace();
    }
    void TearDown() override {
        StopHost();
        bus_.reset();
        OldStoreTest::TearDown();
    }

    void StartHostWith(const QStringList& names) {
        TaskHost::RegistrationStore store(TaskHost::RegistrationStore::DefaultPath());
        for (const QString& name : names) {
            TaskHost::HostRegistration r;
            r.Registration.TaskId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            r.Registration.Name = name;
            // A spelling of the retired class's name was registered by it.
            const QString cls = name.section(QLatin1Char('_'), 0, 0);
            r.Registration.TaskEntryPoint =
                TaskEntryPoints::EntryPointOf(cls.compare(TaskEntryPoints::RetiredServicing(), Qt::CaseInsensitive) == 0
                                                  ? TaskEntryPoints::RetiredServicing()
                                                  : cls);
            r.Registration.Trigger = Tasks::TimeTrigger{4320, false};
            r.Registered = Clock::Now();
            store.Registrations().push_back(r);
        }
        store.Save();
        host_.emplace(QStringLiteral("/bin/true"));
        ASSERT_TRUE(host_->Serving());
    }
    // Gone from the bus too, so that the next host takes the name.
    void StopHost() {
        if (!host_) return;
        host_.reset();
        ASSERT_TRUE(WaitUntil([] {
            return !QDBusConnection::sessionBus()
                        .interface()
                        ->isServiceRegistered(QLatin1String(Tasks::TaskHostProtocol::Service))
                        .value();
        }));
    }
    // The names the host holds now, as its client reads them, in one line.
    static QString HostNames() {
        QStringList names;
        for (const auto& r : BackgroundTaskRegistration::AllTasks()) names << r.Name;
        return names.join(QStringLiteral(", "));
    }

    std::optional<PrivateBus> bus_;
    std::optional<TaskHostProcess> host_;
};

} // namespace

// The old record moves to the updated task's key whatever the letter case of
// the retired name in it; of the registrations only the one named exactly
// after the retired task goes, record or not.
TEST_F(RetiredServicingTaskTest, TheRecordMovesInAnyCaseAndOnlyTheExactlyNamedRegistrationGoes) {
    const struct {
        const char* why;
        std::optional<OldRecord> record;
        QStringList registrations;
        std::optional<OldRecord> updated;
        QStringList kept;
    } cases[] = {
        {"an upper-case record and the registration of the exact name",
         OldRecord{{"Name", "SERVICINGCOMPLETEBACKGROUNDTASK"},
                   {"EntryPoint", "Quorvel.BrightmereApp.Tasks.servicingcompletebackgroundtask"},
                   {"LastRunSuccess", true}},
         {"ServicingCompleteBackgroundTask", "SlideshowBackgroundTask"},
         OldRecord{{"Name", "UpdatedBackgroundTask"},
                   {"EntryPoint", "Quorvel.BrightmereApp.Tasks.UpdatedBackgroundTask"},
                   {"LastRunSuccess", true}},
         {"SlideshowBackgroundTask"}},
        {"no record: the exact name goes all the same, other spellings stay",
         std::nullopt,
         {"servicingcompletebackgroundtask", "ServicingCompleteBackgroundTask", "SERVICINGCOMPLETEBACKGROUNDTASK",
          "ServicingCompleteBackgroundTask_SessionConnected", "UpdatedBackgroundTask"},
         std::nullopt,
         {"servicingcompletebackgroundtask", "SERVICINGCOMPLETEBACKGROUNDTASK",
          "ServicingCompleteBackgroundTask_SessionConnected", "UpdatedBackgroundTask"}},
        {"a mixed-case record and only a registration differing in case",
         OldRecord{{"Name", "servicingCompleteBackgroundTask"},
                   {"EntryPoint", "Quorvel.BrightmereApp.Tasks.ServicingCompleteBACKGROUNDTask"}},
         {"ServicingCompleteBackgroundtask"},
         OldRecord{{"Name", "UpdatedBackgroundTask"},
                   {"EntryPoint", "Quorvel.BrightmereApp.Tasks.UpdatedBackgroundTask"}},
         {"ServicingCompleteBackgroundtask"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StopHost();
        FreshStore();
        if (c.record) WriteStored({Local(kTasks, "BackgroundTaskServicing", *c.record)});
        StartHostWith(c.registrations);

        RealStep(kStep).Run(39);

        EXPECT_EQ(HostNames(), c.kept.join(QStringLiteral(", ")));
        StoredValues after;
        if (c.updated) after.push_back(Local(kTasks, "BackgroundTaskUpdated", *c.updated));
        EXPECT_EQ(StoreLines({kTasks}), Lines(after));
        // A second pass finds nothing old left.
        RealStep(kStep).Run(39);
        EXPECT_EQ(HostNames(), c.kept.join(QStringLiteral(", ")));
        EXPECT_EQ(StoreLines({kTasks}), Lines(after));
    }
}

// No host on the bus: the record still moves, the run goes on, and the
// unreachable host is no failure worth a report.
TEST_F(RetiredServicingTaskTest, WithoutAHostTheRecordStillMovesAndNothingIsReported) {
    WriteStored({Local(kTasks, "BackgroundTaskServicing",
                       OldRecord{{"Name", "ServicingCompleteBackgroundTask"},
                                 {"EntryPoint", "Quorvel.BrightmereApp.Tasks.ServicingCompleteBackgroundTask"}})});

    EXPECT_EQ(RunVersions(39, 40), nullptr);

    EXPECT_EQ(StoreLines({kTasks}),
              Lines({Local(kTasks, "BackgroundTaskUpdated",
                           OldRecord{{"Name", "UpdatedBackgroundTask"},
                                     {"EntryPoint", "Quorvel.BrightmereApp.Tasks.UpdatedBackgroundTask"}})}));
    const auto sent = All("DataMigration");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["properties"]["Status"], "Success");
    EXPECT_EQ(ReceivedLabels(), (std::multiset<std::string>{"DataMigration"}));
}
