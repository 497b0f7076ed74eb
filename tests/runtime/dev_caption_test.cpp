// Dev mode's caption and loop section, on states handed in.
#include "dev/caption.h"
#include "dev/loopsection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LoopSection loop(int32_t start, std::optional<int32_t> end)
{
    LoopSection section;
    section.enabled = true;
    section.start = start;
    section.end = end;
    return section;
}

std::string captionWith(const LoopSection& section)
{
    CaptionState state;
    state.show = "demo";
    state.timeMs = 12000;
    state.loop = section;
    return devCaption(state);
}

}  // namespace

// A section marked ] before [ loops nothing, and the caption says so rather
// than naming a loop the show does not go round.
TEST(DevLoop, ABackwardsSectionDoesNotLoopAndTheCaptionSaysWhy)
{
    const LoopSection backwards = loop(15733, 9498);
    EXPECT_FALSE(backwards.looping());
    for (const int32_t time : {9000, 12000, 16000})
        EXPECT_FALSE(backwards.left(time)) << time;
    EXPECT_EQ(captionWith(backwards),
              "demo | 12.000 s | 0.0 fps | not looping: ] at 9.498 s is not after [ at 15.733 s");
    EXPECT_FALSE(loop(5000, 5000).looping()) << "a section of no length";
}

TEST(DevLoop, AMarkedSectionIsLeftOnlyOutsideIt)
{
    const LoopSection section = loop(9498, 15733);
    EXPECT_TRUE(section.looping());
    EXPECT_TRUE(section.left(9497));
    EXPECT_FALSE(section.left(9498));
    EXPECT_FALSE(section.left(15732));
    EXPECT_TRUE(section.left(15733));
    EXPECT_EQ(captionWith(section), "demo | 12.000 s | 0.0 fps | loop 9.498-15.733 s");
    // With no end marked, the show's end goes back to the start.
    const LoopSection toEnd = loop(1000, std::nullopt);
    EXPECT_TRUE(toEnd.looping());
    EXPECT_FALSE(toEnd.left(50000));
    EXPECT_EQ(captionWith(toEnd), "demo | 12.000 s | 0.0 fps | loop 1.000-end");
    LoopSection off = section;
    off.enabled = false;
    EXPECT_FALSE(off.left(20000));
    EXPECT_EQ(captionWith(off), "demo | 12.000 s | 0.0 fps");
}

// Until the next good reload, the window says what the terminal said.
TEST(DevCaption, ABrokenScriptIsNamedWithItsLine)
{
    CaptionState state;
    state.show = "demo";
    state.paused = true;
    state.brokenScriptLine = 41;
    EXPECT_EQ(devCaption(state), "demo | 0.000 s | 0.0 fps | paused | script broken: line 41");
    state.brokenScriptLine = 0;
    EXPECT_EQ(devCaption(state), "demo | 0.000 s | 0.0 fps | paused | script broken");
}
