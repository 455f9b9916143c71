#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "SchedulerTestSupport.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "tasks/Internal/RunningTasks.h"
#include "tests/tasks/TaskHostProcess.h"

namespace Brightmere::Test {

// The program's settings in a temporary home and a private bus with the real
// task host (its runs do nothing), for a task class that registers itself.
template <typename Task>
class RegisteringTaskTest : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        // The process's start-up comes with the first task object; the tests'
        // picture kinds go back in after it.
        std::make_shared<Task>();
        InstallTestPictureLoaders();
        Quorvel::BrightmereApp::Tasks::Internal::RunningTasks::Clear();
        hosted_.emplace();
        ASSERT_TRUE(hosted_->host.Serving());
    }
    void TearDown() override {
        hosted_.reset();
        Quorvel::BrightmereApp::Tasks::Internal::RunningTasks::Clear();
        SchedulerTest::TearDown();
    }

    // The host's registrations of that name.
    static std::vector<Quorvel::BrightmereApp::Platform::Tasks::BackgroundTaskRegistration> Named(const QString& name) {
        std::vector<Quorvel::BrightmereApp::Platform::Tasks::BackgroundTaskRegistration> out;
        for (const auto& r : Quorvel::BrightmereApp::Platform::Tasks::BackgroundTaskRegistration::AllTasks())
            if (r.Name == name) out.push_back(r);
        return out;
    }

private:
    std::optional<IdleHostOnPrivateBus> hosted_;
};

} // namespace Brightmere::Test
