/*
 * Checks the arithmetic that turns a time difference in minutes into a trigger period, and the
 * mapping of the task component's enums to the application's own. The first test feeds each delta
 * through TriggerInterval and its result through WholeMinutes, as the two are used together, and
 * then probes WholeMinutes alone at its limits. The second checks each named enum value and the
 * refusal of unknown ones.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "platform/Exception.h"
#include "tasks/Extensions.h"
#include "tasks/schedulers/SchedulerMinutes.h"

using namespace Quorvel::BrightmereApp;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureType;
using Tasks::TaskPersonalizationTarget;
using Tasks::TaskPictureType;
using Tasks::Schedulers::IsNever;
using Tasks::Schedulers::Never;
using Tasks::Schedulers::TriggerInterval;
using Tasks::Schedulers::WholeMinutes;

// A delta becomes a trigger period of at least 15 whole minutes, rounded up;
// never stays never through every step a task takes with it.
TEST(SchedulerMinutesTest, TriggerIntervals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double delta;
        double interval;
        std::uint32_t whole;
    };
    // 4294967295.5 rounds up to 4294967296, one more than 32 bits hold, so the whole minutes stop
    // at 4294967295. NaN and negative deltas fall to the minimum of 15.
    const Case cases[] = {
        {3, 15, 15},
        {15.2, 16, 16},
        {15, 15, 15},
        {0, 15, 15},
        {-120, 15, 15},
        {1439.8333, 1440, 1440},
        {4294967295.5, 4294967296.0, 4294967295u},
        {Never, Never, std::numeric_limits<std::uint32_t>::max()},
        {nan, 15, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TriggerInterval(c.delta), c.interval) << c.delta;
        EXPECT_EQ(WholeMinutes(TriggerInterval(c.delta)), c.whole) << c.delta;
    }
    EXPECT_TRUE(IsNever(TriggerInterval(std::min(Never, Never))));
    // One real time is enough to end "never": the smaller value is 20.5, which gives an interval
    // of 21.
    EXPECT_FALSE(IsNever(TriggerInterval(std::min(Never, 20.5))));
    EXPECT_EQ(WholeMinutes(15.9), 15u) << "the fraction is cut off";
    EXPECT_EQ(WholeMinutes(-3), 0u);
    // Converting NaN or an out-of-range double to an unsigned integer is undefined in C++, so
    // these inputs need explicit results.
    EXPECT_EQ(WholeMinutes(nan), 0u);
    EXPECT_EQ(WholeMinutes(1e300), std::numeric_limits<std::uint32_t>::max());
    // Never is the largest finite double, so taking a minimum picks any real time over it.
    EXPECT_EQ(Never, 1.7976931348623157e308);
}

TEST(TaskExtensionsTest, ToNativeMapsTheComponentsValues) {
    EXPECT_EQ(Tasks::Extensions::ToNative(TaskPictureType::Bing), PictureType::Bing);
    EXPECT_EQ(Tasks::Extensions::ToNative(TaskPictureType::WindowsSpotlight), PictureType::WindowsSpotlight);
    EXPECT_EQ(Tasks::Extensions::ToNative(TaskPictureType::Local), PictureType::Local);
    EXPECT_EQ(Tasks::Extensions::ToNative(TaskPersonalizationTarget::Background), PersonalizationTarget::Background);
    EXPECT_EQ(Tasks::Extensions::ToNative(TaskPersonalizationTarget::Lockscreen), PersonalizationTarget::Lockscreen);
    EXPECT_EQ(Tasks::Extensions::ToNative(TaskPersonalizationTarget::None), PersonalizationTarget::None);

    // None of these numbers belongs to a named value of either enum; the exception's message must
    // be the plain number, such as "-1".
    for (const int value : {3, -1, 500}) {
        try {
            Tasks::Extensions::ToNative(static_cast<TaskPictureType>(value));
            ADD_FAILURE() << "picture type " << value << " accepted";
        } catch (const Platform::NotSupportedException& e) {
            EXPECT_EQ(e.Message(), QString::number(value));
        }
        try {
            Tasks::Extensions::ToNative(static_cast<TaskPersonalizationTarget>(value));
            ADD_FAILURE() << "target " << value << " accepted";
        } catch (const Platform::NotSupportedException& e) {
            EXPECT_EQ(e.Message(), QString::number(value));
        }
    }
}
