#pragma once
#include <optional>

#include "tests/tasks/TaskHostProcess.h"
#include "tests/tasks/TaskTestSupport.h"

namespace Brightmere::Test {

// The run road's test home with a private bus and the real task host on it;
// the host's own runs do nothing.
class HostedTaskTest : public RunRoadTest {
protected:
    void SetUp() override {
        RunRoadTest::SetUp();
        hosted_.emplace();
        ASSERT_TRUE(hosted_->host.Serving());
    }
    void TearDown() override {
        hosted_.reset();
        RunRoadTest::TearDown();
    }
    std::optional<IdleHostOnPrivateBus> hosted_;
};

} // namespace Brightmere::Test
