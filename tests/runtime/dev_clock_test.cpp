// The dev-mode clock, on tick counts handed in.
#include "dev/devclock.h"

#include <gtest/gtest.h>

TEST(DevClock, PauseHoldsTheTimeAndResumeGoesOnFromIt)
{
    DevClock clock;
    clock.start(5000, 100);
    EXPECT_EQ(clock.now(350), 5250);
    clock.pause(350);
    EXPECT_EQ(clock.now(9000), 5250);
    clock.pause(9500);  // a second pause changes nothing
    clock.resume(10000);
    EXPECT_EQ(clock.now(10040), 5290);
    clock.resume(20000);  // nor does a second resume
    EXPECT_EQ(clock.now(10040), 5290);
}

TEST(DevClock, SetWhilePausedStaysPausedAtTheNewTime)
{
    DevClock clock;
    clock.start(0, 0);
    clock.pause(100);
    clock.set(12000, 200);
    EXPECT_TRUE(clock.paused());
    EXPECT_EQ(clock.now(5000), 12000);
}

TEST(DevClock, WrappingTickCounterStillCounts)
{
    DevClock clock;
    clock.start(1000, 0xFFFFFF00u);
    EXPECT_EQ(clock.now(0x100u), 1512);
}

// The clock started at 1000 ms and followed then; 100 ms later the music is
// heard at `heard`.
TEST(DevClock, FollowsTheMusicWithoutGoingBackBeyondItsLastFrame)
{
    struct Case {
        const char* name;
        int32_t heard;
        int32_t clock;
    };
    const Case cases[] = {
        {"within the tolerance: left alone", 1100 - kMusicToleranceMs, 1100},
        {"music ahead: the clock jumps to it", 1500, 1500},
        {"music behind: pulled back to it", 1000, 1000 + kMusicToleranceMs},
        {"music far behind: held at the last time", 500, 1000},
    };
    for (const Case& c : cases) {
        DevClock clock;
        clock.start(1000, 0);
        clock.follow(1000, 0);
        clock.follow(c.heard, 100);
        EXPECT_EQ(clock.now(100), c.clock) << c.name;
    }
    DevClock paused;
    paused.start(1000, 0);
    paused.pause(0);
    paused.follow(3000, 0);
    EXPECT_EQ(paused.now(10), 1000) << "a paused clock follows nothing";
}
