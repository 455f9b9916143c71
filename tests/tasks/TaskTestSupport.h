/*
 * Drives background tasks inside the test process while the case decides how their work behaves. A
 * case builds an Activation, passes its instance to a TestTask's Run, and waits on the completion
 * count that the instance's Completed event raises. The task's public fields steer the run and
 * record what it did. TestTask, StoredRecord and StoreRecord meet in one settings entry, so a case
 * can plant a record before a run and inspect it afterwards. The clock and the running-tasks list
 * are process-wide, so RunRoadTest resets both around a case.
 */
#pragma once
// What the run-road tests share: a fresh home with its settings store, the
// reports as the loopback ingestion server receives them, a manual clock, and
// a task class whose work does what a case asks.
#include <QCoroSignal>
#include <QObject>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "data/Settings.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/Tasks/BackgroundTaskInstance.h"
#include "tasks/Internal/BackgroundTaskBase.h"
#include "tasks/Internal/RunningTasks.h"
#include "tests/core/TelemetryTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

namespace BT = Quorvel::BrightmereApp::Platform::Tasks;
namespace TI = Quorvel::BrightmereApp::Tasks::Internal;
using Quorvel::BrightmereApp::Platform::CompositeValue;
using Quorvel::BrightmereApp::Platform::SettingsValue;
using Quorvel::BrightmereApp::Tasks::Enums::TaskExecutionStatus;

// Holds a work until the case lets it go.
class Gate : public QObject {
    Q_OBJECT
public:
    // The flag is set before the signal goes out because a signal is not remembered: a work that
    // arrives later finds the gate open and skips the wait, instead of waiting for an emission
    // that has already happened.
    void Open() {
        open_ = true;
        Q_EMIT Opened();
    }
    bool IsOpen() const { return open_; }
Q_SIGNALS:
    void Opened();

private:
    // Nothing sets it back to false, so a second held run needs a new Gate.
    bool open_ = false;
};

struct TestRules {
    bool migration = false;
    bool alwaysRun = false;
    int delay = 15;
    bool userPresent = false;
};

// A task class of the road's tests. Its record lives under the slideshow's key.
class TestTask final : public TI::BackgroundTaskBase {
public:
    TestTask(QString name, TestRules rules) : BackgroundTaskBase(std::move(name), std::nullopt), rules_(rules) {}

    bool IsRequiredDataMigration() const override { return rules_.migration; }
    bool IsAlwaysRun() const override { return rules_.alwaysRun; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return rules_.delay; }
    bool IsAlwaysRunWhenUserPresent() const override { return rules_.userPresent; }

    // Set these before Run. The results are returned as they stand, so a failing status here is an
    // ordinary result, while workThrows makes the work end in an exception.
    TaskExecutionStatus displayResult = TaskExecutionStatus::Succeeded;
    TaskExecutionStatus workResult = TaskExecutionStatus::Succeeded;
    bool workThrows = false;
    bool settingsReadFails = false;
    // Not owned: the Gate must outlive the run. Null lets the work go straight through.
    Gate* gate = nullptr; // the work waits for it
    // Atomic, so a case can poll them while a run is under way.
    std::atomic<int> displayCalls{0}, workCalls{0}, updateCalls{0};
    // The stored record while the work runs.
    std::optional<CompositeValue> recordDuringWork;

protected:
    Record SettingsData() override {
        // Only reads through this override fail. SetSettingsData, StoredRecord and the snapshot in
        // ExecuteAsync go to the settings directly and still work.
        if (settingsReadFails) throw Quorvel::BrightmereApp::Platform::IOException(QStringLiteral("store gone"));
        return Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->BackgroundTaskSlideshow();
    }
    void SetSettingsData(const Record& value) override {
        Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->SetBackgroundTaskSlideshow(value);
    }
    QCoro::Task<TaskExecutionStatus> ExecuteForDisplayResolutionChangeAsync(const BT::TriggerDetails&) override {
        ++displayCalls;
        co_return displayResult;
    }
    QCoro::Task<TaskExecutionStatus> ExecuteAsync(const BT::TriggerDetails&) override {
        // Raised before anything that can wait or throw, so it counts works begun, including those
        // that later fail.
        ++workCalls;
        // Taken before the gate, so it holds what was stored by the time the work was called, not
        // what the end of the run writes.
        recordDuringWork = Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->BackgroundTaskSlideshow();
        if (gate && !gate->IsOpen()) {
            auto opened = qCoro(gate, &Gate::Opened);
            co_await opened;
        }
        // Comes after the gate, so a held work can also be made to fail once it is let go.
        if (workThrows) throw Quorvel::BrightmereApp::Platform::InvalidOperationException(QStringLiteral("work broke"));
        co_return workResult;
    }
    QCoro::Task<> UpdateNextRunAsync(bool, bool) override {
        ++updateCalls;
        co_return;
    }

private:
    TestRules rules_;
};

// One activation: its instance and how often its deferral completed.
struct Activation {
    std::shared_ptr<BT::BackgroundTaskInstance> instance;
    // The handler holds its own reference to the counter, so a completion that arrives after the
    // Activation is gone still has a valid place to count.
    std::shared_ptr<std::atomic<int>> completions = std::make_shared<std::atomic<int>>(0);
    Quorvel::BrightmereApp::Platform::Event<>::Subscription subscription;

    explicit Activation(const QString& registration, BT::TriggerDetails details = {}) {
        instance = std::make_shared<BT::BackgroundTaskInstance>(BT::TaskRunArguments{
            QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask"), registration, details, false});
        // Subscribed before the instance can be handed to a Run, so even a run that completes at
        // once is counted.
        subscription = instance->Completed().Subscribe([c = completions] { ++*c; });
    }
    // Satisfied by the first completion. A case that needs exactly one must compare the counter
    // itself.
    bool WaitCompleted() {
        return WaitUntil([&] { return *completions > 0; });
    }
};

class RunRoadTest : public TelemetryTestBase {
protected:
    void SetUp() override {
        TelemetryTestBase::SetUp();
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
        clock = std::make_shared<Quorvel::BrightmereApp::Platform::ManualClock>(Start());
        Quorvel::BrightmereApp::Platform::Clock::Set(clock);
        TI::RunningTasks::Clear();
    }
    void TearDown() override {
        // Undone before the base's own teardown, so neither the manual clock nor a leftover
        // running task reaches the next test.
        TI::RunningTasks::Clear();
        Quorvel::BrightmereApp::Platform::Clock::Set(nullptr);
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
        TelemetryTestBase::TearDown();
    }
    // 09:00 at an offset of 3600 seconds is 08:00 UTC, so mixing up local and UTC clock readings
    // shows as a difference of one hour.
    static QDateTime Start() { return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::OffsetFromUTC, 3600); }

    static std::optional<CompositeValue> StoredRecord() {
        return Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->BackgroundTaskSlideshow();
    }
    static void StoreRecord(const CompositeValue& value) {
        Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer()->SetBackgroundTaskSlideshow(value);
    }
    // A run whose work has begun and waits for `gate`.
    static std::shared_ptr<TestTask> StartHeldRun(Gate& gate, Activation& activation) {
        auto task = MakeTask();
        task->gate = &gate;
        task->Run(activation.instance);
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. On
        // a time-out the failure is noted and the task is still returned.
        EXPECT_TRUE(WaitUntil([&] { return task->workCalls == 1; }));
        return task;
    }
    static std::shared_ptr<TestTask> MakeTask(TestRules rules = {},
                                              const QString& name = QStringLiteral("TestBackgroundTask")) {
        return std::make_shared<TestTask>(name, rules);
    }
    // The ".Run" events received, in order.
    std::vector<Json> RunEvents(const std::string& registration) const {
        std::vector<Json> out;
        // The name must match in full: "A" finds "A.Run" but not "AB.Run".
        for (const auto& log : Received())
            if (log["type"] == "event" && log["name"] == registration + ".Run") out.push_back(log);
        return out;
    }
    std::vector<Json> Errors(const std::string& code) const {
        std::vector<Json> out;
        for (const auto& log : Received())
            if (Label(log) == "error:" + code) out.push_back(log);
        return out;
    }

    // The same object is installed as the platform clock, so moving it moves the time the task
    // code reads there.
    std::shared_ptr<Quorvel::BrightmereApp::Platform::ManualClock> clock;
};

} // namespace Brightmere::Test
