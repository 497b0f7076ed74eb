#include "platform/timer.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(Timer, ElapsedTicksIsWrapSafe)
{
    struct Case {
        const char* name;
        uint32_t start, ticks;
        int32_t elapsed;
    };
    const Case cases[] = {
        {"plain", 1000, 1500, 500},
        {"same tick", 7, 7, 0},
        {"counter wrapped", 0xFFFFFF00u, 0x00000100u, 0x200},
        {"start at the top", 0xFFFFFFFFu, 0u, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elapsedTicks(c.start, c.ticks), c.elapsed) << c.name;
}

// Loading takes a second here; show time counts from the end of it. Only a
// hang makes the first update reach the loading time.
TEST(Timer, ReadsZeroUntilTheFirstUpdateAndAdvancesByAtLeastOne)
{
    constexpr int32_t kLoadingMs = 1000;
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
    SDL_Delay(kLoadingMs);
    timer.init();
    EXPECT_EQ(timer.now, 0) << "the first frame is drawn at show time 0";
    timer.getTime();
    const int32_t first = timer.now;
    EXPECT_GE(first, 1);
    EXPECT_LT(first, kLoadingMs) << "loading time must not count as show time";
    timer.getTime();
    EXPECT_GE(timer.now, first + 1);
    SDL_Quit();
}
