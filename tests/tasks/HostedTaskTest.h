#pragma once
#include <optional>

#include "tests/support/PrivateBus.h"
#include "tests/tasks/TaskHostProcess.h"
#include "tests/tasks/TaskTestSupport.h"

namespace Brightmere::Test {

// The run road's test home with a private bus and the real task host on it;
// the host's own runs do nothing.
class HostedTaskTest : public RunRoadTest {
protected:
    void SetUp() override {
        RunRoadTest::SetUp();
        bus_.emplace();
        host_.emplace(QStringLiteral("/bin/true"));
        ASSERT_TRUE(host_->Serving());
    }
    void TearDown() override {
        host_.reset();
        bus_.reset();
        RunRoadTest::TearDown();
    }
    std::optional<PrivateBus> bus_;
    std::optional<TaskHostProcess> host_;
};

} // namespace Brightmere::Test
