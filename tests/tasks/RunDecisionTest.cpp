/*
 * Drives a test task through complete activations and judges from its call counts and stored
 * record how the run was decided and how it ended. The first test sets up each row from a clock
 * time, a stored record and, for some rows, an entry in RunningTasks, then checks whether the task
 * skipped, only displayed, or also worked. The second test fixes the results of the display and
 * work steps and checks the combined outcome. RunningTasks and the settings store outlive a single
 * row, so each row clears the former and accounts for the latter.
 */
#include <gtest/gtest.h>

#include "tasks/ABackgroundTask.h"
#include "tests/tasks/TaskTestSupport.h"

using namespace Brightmere::Test;
using Quorvel::BrightmereApp::Tasks::ABackgroundTask;

namespace {
const QString kName = QStringLiteral("TestBackgroundTask");

// Full includes the display step too: a full run displays once and then also works, while
// DisplayOnly stops before the work.
enum class Expect { Skip, DisplayOnly, Full };

struct Case {
    const char* what;
    TestRules rules;
    // The suffix after the class name tells the task what triggered it; the bare name stands for a
    // time trigger.
    QString registration;
    std::optional<double> runningHereMinutesAgo; // a run of the class began in this process
    QString endReason;
    bool succeeded;
    std::optional<double> lastRunMinutesAgo; // none: the smallest date-time
    Expect expect;
};

// The last run as stored: minutes before now, or a date the reader cannot
// take (a text), which reads as the smallest date-time.
void StoreCaseRecord(const Case& c, const QDateTime& now) {
    // A fresh task's own settings supply every other key with its right type, so the row changes
    // just the three keys the decision is tested on.
    CompositeValue v =
        ABackgroundTask(kName, QStringLiteral("Quorvel.BrightmereApp.Tasks.TestBackgroundTask")).ToLocalSettings();
    v.set(QStringLiteral("LastRunEndReason"), SettingsValue(c.endReason));
    v.set(QStringLiteral("LastRunSucceeded"), SettingsValue(c.succeeded));
    // Fractions of a minute survive as milliseconds: 14.9 minutes become about 894,000 ms, six
    // seconds inside a 15-minute limit.
    if (c.lastRunMinutesAgo)
        v.set(QStringLiteral("LastRun"), SettingsValue(now.addMSecs(-qint64(*c.lastRunMinutesAgo * 60000))));
    else v.set(QStringLiteral("LastRun"), SettingsValue(QStringLiteral("not a date")));
    // The test task keeps its record under the slideshow key, so this is the record the next run
    // reads.
    Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->SetBackgroundTaskSlideshow(v);
}
} // namespace

TEST_F(RunRoadTest, TheRunDecisionFollowsTheClassRulesTheRecordAndTheRunsOfThisProcess) {
    // With userPresent set, a user-present or session-connected trigger may pass the 15-minute
    // delay; daily lacks the rule and must wait out its 1440 minutes.
    const TestRules slideshow{.delay = 15, .userPresent = true};
    const TestRules daily{.delay = 1440};
    const TestRules always{.alwaysRun = true, .delay = 0};
    const QString timed = kName;
    const QString userPresent = kName + QStringLiteral("_UserPresent");
    const QString session = kName + QStringLiteral("_sessionconnected");
    const QString internet = kName + QStringLiteral("_InternetAvailable");
    // Limits count as reached at the exact minute: 14.9 still blocks, 15 no longer does. The
    // lowercase "running" row uses a delay of 0, so a run one minute ago can be held back only by
    // the marker itself. The two failed rows differ just in trigger: 5 minutes into 1440, the
    // timed one works and the internet one only displays.
    const Case cases[] = {
        {"always-run, even while running here and marked running", always, timed, 1, "Running", true, 1, Expect::Full},
        {"same class here under 15 minutes", slideshow, timed, 14.9, "Succeeded", true, 60, Expect::Skip},
        {"same class here at 15 minutes no longer counts", slideshow, timed, 15, "Succeeded", true, 60, Expect::Full},
        {"marked running under 15 minutes", slideshow, timed, {}, "Running", true, 14.9, Expect::DisplayOnly},
        {"marked running at 15 minutes is a dead run", slideshow, timed, {}, "Running", true, 15, Expect::Full},
        {"marked running lowercase is not running", TestRules{.delay = 0}, timed, {}, "running", true, 1, Expect::Full},
        {"last run failed, time-triggered: full within the delay", daily, timed, {}, "Failed", false, 5, Expect::Full},
        {"last run failed, system-triggered: the delay holds",
         daily,
         internet,
         {},
         "Failed",
         false,
         5,
         Expect::DisplayOnly},
        {"user present with the user-present rule", slideshow, userPresent, {}, "Succeeded", true, 5, Expect::Full},
        {"session connected, any case, with the rule", slideshow, session, {}, "Succeeded", true, 5, Expect::Full},
        {"user present without the rule", daily, userPresent, {}, "Succeeded", true, 5, Expect::DisplayOnly},
        {"inside the minimal delay", slideshow, timed, {}, "Succeeded", true, 14.5, Expect::DisplayOnly},
        {"at the minimal delay", slideshow, timed, {}, "Succeeded", true, 15, Expect::Full},
        {"daily check inside its 1440 minutes", daily, timed, {}, "Succeeded", true, 1439, Expect::DisplayOnly},
        {"a last run of the smallest date-time is long past", daily, timed, {}, "Succeeded", true, {}, Expect::Full},
        {"marked running at the smallest date-time is long dead",
         daily,
         internet,
         {},
         "Running",
         true,
         {},
         Expect::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An entry put by an earlier row would otherwise count as a run of this class and turn a
        // later row into a skip.
        TI::RunningTasks::Clear();
        const QDateTime now = Start();
        // The task must see the same "now" from which the row's ages are subtracted, or the cases
        // at exactly 15 minutes would drift over the limit.
        clock->Set(now);
        StoreCaseRecord(c, now);
        if (c.runningHereMinutesAgo)
            TI::RunningTasks::Put(kName, now.addMSecs(-qint64(*c.runningHereMinutesAgo * 60000)), 0);
        auto task = MakeTask(c.rules);
        Activation run(c.registration);
        task->Run(run.instance);
        ASSERT_TRUE(run.WaitCompleted());
        // The work count is tested first because a full run also displays; the other order would
        // report each full run as DisplayOnly.
        const Expect got = task->workCalls == 1      ? Expect::Full
                           : task->displayCalls == 1 ? Expect::DisplayOnly
                                                     : Expect::Skip;
        EXPECT_EQ(int(got), int(c.expect));
        if (got != Expect::Skip) {
            // For a Full row the work count alone decided, so this is what proves the display step
            // ran as well, and only once.
            EXPECT_EQ(task->displayCalls, 1);
        }
    }
}

TEST_F(RunRoadTest, TheWorkOutcomeCombinesTheDisplayCheckAndTheWork) {
    using S = TaskExecutionStatus;
    struct Row {
        S display, work, expect;
    };
    // A failure on either side wins, and a partial success beats a full one. Skipped is not
    // symmetric: a skipped display leaves the work's result standing, while skipped work makes the
    // whole run Skipped even after a good display.
    const Row rows[] = {
        {S::Succeeded, S::Succeeded, S::Succeeded},
        {S::Failed, S::Succeeded, S::Failed},
        {S::Succeeded, S::Failed, S::Failed},
        {S::PartiallySucceeded, S::Succeeded, S::PartiallySucceeded},
        {S::Succeeded, S::PartiallySucceeded, S::PartiallySucceeded},
        {S::Skipped, S::Succeeded, S::Succeeded},
        {S::Succeeded, S::Skipped, S::Skipped},
        {S::PartiallySucceeded, S::Failed, S::Failed},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Quorvel::BrightmereApp::Tasks::Enums::ToString(r.display).toStdString() + "+" +
                     Quorvel::BrightmereApp::Tasks::Enums::ToString(r.work).toStdString());
        TI::RunningTasks::Clear();
        // Each row leaves a fresh record behind and the clock is not moved, so without alwaysRun
        // the delay could keep later rows from reaching the work.
        auto task = MakeTask({.alwaysRun = true});
        task->displayResult = r.display;
        task->workResult = r.work;
        Activation run(kName);
        task->Run(run.instance);
        ASSERT_TRUE(run.WaitCompleted());
        EXPECT_EQ(task->Outcome(), r.expect);
        const auto record = Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->BackgroundTaskSlideshow();
        EXPECT_EQ(record->at(QStringLiteral("LastRunEndReason")).toString(),
                  Quorvel::BrightmereApp::Tasks::Enums::ToString(r.expect));
        // A partial success is stored as succeeded; a Skipped outcome is stored as false, just
        // like a failure.
        EXPECT_EQ(record->at(QStringLiteral("LastRunSucceeded")).toBool(),
                  r.expect == S::Succeeded || r.expect == S::PartiallySucceeded);
    }
}
