/*
 * Checks the virtual clock. KitMilliseconds moves only when KitWait is called, and only by
 * positive amounts. 150000 waits of 24 ms add exactly 3600000 ms. Turning the virtual clock on or
 * off never moves the time backwards.
 */
#include <gtest/gtest.h>

#include "kit/kit_time.h"

namespace {

struct VirtualClock : ::testing::Test {
    void SetUp() override { KitUseVirtualClock(true); }
    void TearDown() override { KitUseVirtualClock(false); }
};

TEST_F(VirtualClock, MovesOnlyThroughWaits) {
    std::int64_t start = KitMilliseconds();
    EXPECT_EQ(start, KitMilliseconds());
    const int waits[] = {24, 1, 0, -5, 800, 1520};
    std::int64_t expected = start;
    for (int ms : waits) {
        KitWait(ms);
        // A wait of zero or a negative wait leaves the time where it was.
        if (ms > 0) expected += ms;
        EXPECT_EQ(expected, KitMilliseconds()) << "after waiting " << ms;
    }
}

TEST_F(VirtualClock, AnHourOfPacingTakesNoRealTime) {
    std::int64_t start = KitMilliseconds();
    for (int frame = 0; frame < 150000; ++frame) KitWait(24);
    EXPECT_EQ(start + 3600000, KitMilliseconds());
}

TEST(Clock, NeverGoesBackAcrossSwitches) {
    std::int64_t a = KitMilliseconds();
    KitUseVirtualClock(true);
    KitWait(5000);
    std::int64_t b = KitMilliseconds();
    EXPECT_GE(b, a + 5000);
    KitUseVirtualClock(false);
    std::int64_t c = KitMilliseconds();
    EXPECT_GE(c, b);
    KitWait(2);
    EXPECT_GE(KitMilliseconds(), c + 2);
}

}  // namespace
