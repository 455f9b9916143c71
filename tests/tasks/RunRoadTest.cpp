/*
 * Follows whole runs of a background task from activation to completion and checks the traces each
 * leaves: the stored record, the entry in RunningTasks, the run event, the error reports and the
 * completed deferral. Gates hold the work open where a test must look at, or interfere with, a run
 * in progress. The cases cover normal ends, skips, exceptions, cancellation, damaged records and
 * data migration. What a run leaves behind steers the next one, so several tests start a second
 * run to prove that the class is not blocked.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "core/Application.h"
#include "data/migration/DataMigrationEngine.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/WaitFor.h"
#include "tasks/ABackgroundTask.h"
#include "tests/tasks/TaskTestSupport.h"

using namespace Brightmere::Test;
using BT::BackgroundTaskCancellationReason;
using Quorvel::BrightmereApp::Tasks::ABackgroundTask;

namespace {
const QString kName = QStringLiteral("TestBackgroundTask");
// The same name as a standard string, because run events are looked up by that type.
const std::string kRun = "TestBackgroundTask";

// An absent record yields a text that matches no end reason, so a comparison fails with a readable
// value instead of reading an empty optional.
QString EndReason(const std::optional<CompositeValue>& record) {
    return record ? record->at(QStringLiteral("LastRunEndReason")).toString() : QStringLiteral("<none>");
}
} // namespace

TEST_F(RunRoadTest, ARunRecordsRunningThenItsStatusAndSendsItsDurationRoundedUp) {
    Gate gate;
    Activation run(kName);
    // Returns with the work waiting at the gate, which makes the state in the middle of the run
    // observable.
    auto task = StartHeldRun(gate, run);
    ASSERT_TRUE(task->recordDuringWork);
    EXPECT_EQ(EndReason(task->recordDuringWork), "Running");
    // While the run is on, LastRun holds its start; the end overwrites it, here with a time three
    // seconds later.
    EXPECT_EQ(task->recordDuringWork->at(QStringLiteral("LastRun")).toDateTime(), Start());
    EXPECT_TRUE(TI::RunningTasks::StartOf(kName));
    EXPECT_EQ(*run.completions, 0);

    clock->Advance(std::chrono::seconds(3));
    gate.Open();
    ASSERT_TRUE(run.WaitCompleted());
    const auto record = StoredRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(EndReason(record), "Succeeded");
    EXPECT_TRUE(record->at(QStringLiteral("LastRunSucceeded")).toBool());
    EXPECT_EQ(record->at(QStringLiteral("LastRun")).toDateTime(), Start().addSecs(3));
    const double duration = record->at(QStringLiteral("LastRunDuration")).toDouble();
    EXPECT_GT(duration, 0.0);
    // The record keeps the exact duration and only the event rounds it up: a stored 12.3 would be
    // sent as "13".
    EXPECT_NE(duration, std::ceil(duration)); // kept with its fraction
    EXPECT_EQ(task->displayCalls, 1);
    EXPECT_EQ(task->updateCalls, 1);
    EXPECT_FALSE(TI::RunningTasks::StartOf(kName));
    EXPECT_EQ(task->Outcome(), TaskExecutionStatus::Succeeded);

    const auto events = RunEvents(kRun);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["properties"]["Status"], "Succeeded");
    EXPECT_EQ(events[0]["properties"]["Metric.Duration"], QString::number(std::ceil(duration)).toStdString());
    EXPECT_EQ(*run.completions, 1);
}

// The block belongs to the class, not to the registration: the first run came in under the bare
// name, the second under the _UserPresent one, and the second is still skipped.
TEST_F(RunRoadTest, ASecondActivationWhileTheFirstRunsIsSkippedAndLeavesTheRecordAlone) {
    Gate gate;
    Activation one(kName);
    auto first = StartHeldRun(gate, one);
    const auto before = StoredRecord();

    // One minute short of the 15 after which a running entry no longer counts.
    clock->Advance(std::chrono::minutes(14));
    auto second = MakeTask();
    Activation two(kName + QStringLiteral("_UserPresent"));
    second->Run(two.instance);
    ASSERT_TRUE(two.WaitCompleted());
    EXPECT_EQ(second->displayCalls + second->workCalls, 0);
    EXPECT_EQ(second->updateCalls, 0); // no re-registration after a skip
    // The whole record is compared, so a skip may not even touch LastRun; it must still say
    // "Running" for the first run.
    EXPECT_EQ(StoredRecord(), before);
    EXPECT_EQ(second->Outcome(), TaskExecutionStatus::Skipped);
    // Events carry the registration name with its suffix, so the skip is found apart from the
    // first run's event.
    const auto events = RunEvents(kRun + "_UserPresent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["properties"]["Status"], "Skipped");
    // Rounding up means even a skip that took a fraction of a unit is sent as 1.
    EXPECT_EQ(events[0]["properties"]["Metric.Duration"], "1");

    // The first run's work waits on a gate local to this test, so it has to finish before the test
    // returns.
    gate.Open();
    ASSERT_TRUE(one.WaitCompleted());
}

TEST_F(RunRoadTest, AWorkThatThrowsIsRecordedFailedAndDoesNotBlockTheClass) {
    auto task = MakeTask();
    task->workThrows = true;
    Activation run(kName);
    task->Run(run.instance);
    ASSERT_TRUE(run.WaitCompleted());
    EXPECT_EQ(EndReason(StoredRecord()), "Failed");
    EXPECT_FALSE(StoredRecord()->at(QStringLiteral("LastRunSucceeded")).toBool());
    // An exception out of the work is reported as BTB001; a failure in the steps around the work
    // is reported as BTB002.
    EXPECT_EQ(Errors("BTB001").size(), 1u);
    EXPECT_EQ(RunEvents(kRun).at(0)["properties"]["Status"], "Failed");
    EXPECT_EQ(task->updateCalls, 1);
    EXPECT_FALSE(TI::RunningTasks::StartOf(kName));

    // The failed run makes the next time-triggered one a full run at once.
    auto next = MakeTask();
    // The clock has not moved since the failure, so elapsed time is not what lets this run do its
    // work.
    Activation again(kName);
    next->Run(again.instance);
    ASSERT_TRUE(again.WaitCompleted());
    EXPECT_EQ(next->workCalls, 1);
    EXPECT_EQ(EndReason(StoredRecord()), "Succeeded");
}

TEST_F(RunRoadTest, AFailureOfTheRoadAfterTheRunBeganReportsFailsAndStillEndsTheRun) {
    // An always-run class reads its record only after its run began.
    auto task = MakeTask({.alwaysRun = true});
    // Makes the record read throw between the start of the run and its work, so the entry in
    // RunningTasks already exists and has to be removed on the way out.
    task->settingsReadFails = true;
    Activation run(kName);
    task->Run(run.instance);
    ASSERT_TRUE(run.WaitCompleted());
    EXPECT_EQ(task->workCalls, 0);
    EXPECT_GE(Errors("BTB002").size(), 1u);
    const auto events = RunEvents(kRun);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["properties"]["Status"], "Failed");
    // A failed run still renews the registration, unlike a skipped one.
    EXPECT_EQ(task->updateCalls, 1);
    EXPECT_EQ(task->Outcome(), TaskExecutionStatus::Failed);
    // The failed run's entry went with it: the class is not blocked.
    EXPECT_FALSE(TI::RunningTasks::StartOf(kName));
}

TEST_F(RunRoadTest, ACancellationWhileRunningRecordsCancelledWithItsReasonAndCompletesTheDeferralOnce) {
    Gate gate;
    Activation run(kName);
    auto task = StartHeldRun(gate, run);

    clock->Advance(std::chrono::seconds(20));
    // The gate is still closed, so everything checked up to its opening comes from the
    // cancellation, not from the work returning.
    run.instance->Cancel(BackgroundTaskCancellationReason::ConditionLoss);
    ASSERT_TRUE(run.WaitCompleted());
    const auto record = StoredRecord();
    EXPECT_EQ(EndReason(record), "Cancelled");
    EXPECT_FALSE(record->at(QStringLiteral("LastRunSucceeded")).toBool());
    // The record is stamped with the moment of cancellation, 20 seconds after the start.
    EXPECT_EQ(record->at(QStringLiteral("LastRun")).toDateTime(), Start().addSecs(20));
    EXPECT_EQ(task->Outcome(), TaskExecutionStatus::Cancelled);
    EXPECT_EQ(task->updateCalls, 1);
    EXPECT_FALSE(TI::RunningTasks::StartOf(kName));
    auto events = RunEvents(kRun);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["properties"]["Status"], "Cancelled");
    EXPECT_EQ(events[0]["properties"]["Reason"], "ConditionLoss");
    EXPECT_TRUE(events[0]["properties"].contains("Metric.Duration"));

    // The work goes on and records its own end; the deferral stays completed once.
    gate.Open();
    // The deferral was completed by the cancellation, so waiting for completion would return at
    // once; the second run event is the sign that the work has ended.
    ASSERT_TRUE(WaitUntil([&] { return RunEvents(kRun).size() == 2; }));
    // The late end overwrites the cancelled record, so the last writer wins, while the deferral
    // count stays at one.
    EXPECT_EQ(EndReason(StoredRecord()), "Succeeded");
    EXPECT_EQ(*run.completions, 1);
}

TEST_F(RunRoadTest, ACancellationAfterTheRunEndedRecordsAndSendsNothing) {
    auto task = MakeTask();
    Activation run(kName);
    task->Run(run.instance);
    ASSERT_TRUE(run.WaitCompleted());
    const auto before = StoredRecord();
    // Counts everything received, not just run events, so a stray error report would show as well.
    const auto received = Received().size();

    run.instance->Cancel(BackgroundTaskCancellationReason::Abort);
    // Lets queued handlers run first; otherwise a late reaction to the cancellation could slip
    // past the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(StoredRecord(), before);
    EXPECT_EQ(Received().size(), received);
    EXPECT_EQ(task->updateCalls, 1);
    EXPECT_EQ(*run.completions, 1);
}

TEST_F(RunRoadTest, AStoredRecordWithAKeyOfTheWrongTypeIsReplacedAndReported) {
    struct Case {
        const char* what;
        std::function<void()> store;
    };
    const Case cases[] = {
        {"a Boolean key holding a text",
         [] {
             // Starts from a valid record and spoils a single key, so the wrong type is the only
             // possible cause of the report.
             CompositeValue v = ABackgroundTask(kName, QStringLiteral("Quorvel.BrightmereApp.Tasks.TestBackgroundTask"))
                                    .ToLocalSettings();
             v.set(QStringLiteral("LastRunSucceeded"), SettingsValue(QStringLiteral("yes")));
             StoreRecord(v);
         }},
        {"a name that is not a text",
         [] {
             CompositeValue v = ABackgroundTask(kName, QStringLiteral("Quorvel.BrightmereApp.Tasks.TestBackgroundTask"))
                                    .ToLocalSettings();
             v.set(QStringLiteral("Name"), SettingsValue(std::int32_t(7)));
             StoreRecord(v);
         }},
        {"a value that is not a record",
         [] {
             // Writes straight to the store because the container's setter takes a record, and
             // this case needs a plain number in its place.
             Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current()
                 .LocalContainer(QStringLiteral("TasksSettings"))
                 .Set(QStringLiteral("BackgroundTaskSlideshow"), SettingsValue(std::int32_t(3)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One BTB002 is expected per case, so reports and stored data of the case before must be
        // gone.
        ClearAll();
        TI::RunningTasks::Clear();
        c.store();
        for (int round = 0; round < 2; ++round) {
            auto task = MakeTask();
            Activation run(kName);
            task->Run(run.instance);
            ASSERT_TRUE(run.WaitCompleted());
            EXPECT_EQ(task->workCalls, 1);
            EXPECT_EQ(EndReason(StoredRecord()), "Succeeded");
            // The repaired record has the right name again, also in the case that stored 7 there.
            EXPECT_EQ(StoredRecord()->at(QStringLiteral("Name")).toString(), kName);
            clock->Advance(std::chrono::minutes(20)); // past the minimal delay
        }
        // Reported once: the second run finds the repaired record.
        EXPECT_EQ(Errors("BTB002").size(), 1u);
    }
}

TEST_F(RunRoadTest, AClassThatNeedsTheMigrationBringsTheDataToTheCurrentVersionBeforeItsWork) {
    auto& data = Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current();
    // Guards the test's premise: data already at the current version would let it pass without a
    // migration.
    ASSERT_EQ(data.Version(), 0u);
    auto task = MakeTask({.migration = true});
    Activation run(kName);
    task->Run(run.instance);
    ASSERT_TRUE(run.WaitCompleted());
    EXPECT_EQ(task->workCalls, 1);
    EXPECT_EQ(data.Version(), Quorvel::BrightmereApp::Data::DataMigration::DataMigrationEngine::CurrentDataVersion);
}

// A conversion that fails for good (a picture type stored as text): the first
// run converts and fails; the next run of the same program version fails at
// once with the kept reason (BTB001) and runs no step; another version tries again.
TEST_F(RunRoadTest, AfterAConversionFailedForGoodTheNextRunsFailAtOnce) {
    using Quorvel::BrightmereApp::Platform::AppData::ApplicationData;
    using Quorvel::BrightmereApp::Platform::AppData::SetVersionRequest;
    Quorvel::BrightmereApp::Platform::CompositeValue record;
    record.set(QStringLiteral("PictureType"), Quorvel::BrightmereApp::Platform::SettingsValue(QStringLiteral("1")));
    ApplicationData::Current()
        .LocalContainer(QStringLiteral("LockscreenSettings"))
        .Set(QStringLiteral("CurrentImage"), Quorvel::BrightmereApp::Platform::SettingsValue(record));
    // Marks the data as version 36 with a handler that converts nothing, so the migration starts
    // there and meets the spoiled picture type at the step for version 38.
    Quorvel::BrightmereApp::Platform::WaitFor(
        ApplicationData::Current().SetVersionAsync(36, [](const SetVersionRequest&) -> QCoro::Task<> { co_return; }));
    Quorvel::BrightmereApp::Core::Application::SetProgramVersion(QStringLiteral("7.0.0"));
    // Each call uses a new task and activation, so whatever the second run remembers of the
    // failure is kept outside the task. The completion check is an EXPECT because ASSERT macros
    // cannot be used in a function that returns a value.
    const auto runOnce = [&] {
        auto task = MakeTask({.migration = true});
        Activation run(kName);
        task->Run(run.instance);
        EXPECT_TRUE(run.WaitCompleted());
        EXPECT_EQ(task->workCalls, 0);
        return task->Outcome();
    };

    EXPECT_EQ(runOnce(), TaskExecutionStatus::Failed);
    const std::size_t stepReports = Errors("DME001").size();
    EXPECT_EQ(stepReports, 1u);
    EXPECT_EQ(runOnce(), TaskExecutionStatus::Failed);
    EXPECT_EQ(Errors("DME001").size(), stepReports) << "no step ran again";
    const auto failures = Errors("BTB001");
    // One report per run: the second run fails too, but with the kept reason instead of a new step
    // report.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures.back().dump().find("failed for good at step LockscreenMigration (version 38)"),
              std::string::npos)
        << failures.back().dump();

    // The kept failure holds only for the program version that met it, so an update gets a fresh
    // attempt, seen as one more DME001.
    Quorvel::BrightmereApp::Core::Application::SetProgramVersion(QStringLiteral("7.0.1"));
    EXPECT_EQ(runOnce(), TaskExecutionStatus::Failed);
    EXPECT_EQ(Errors("DME001").size(), stepReports + 1) << "a new program version tries again";
    // After three failed runs the data version has not moved, so the conversion is still due.
    EXPECT_EQ(ApplicationData::Current().Version(), 36u);
    // The version is set through a static function and would otherwise carry over into later tests
    // of the same process.
    Quorvel::BrightmereApp::Core::Application::SetProgramVersion(QString());
}
