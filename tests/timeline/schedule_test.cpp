// Scene lines becoming scenes in the frame: one batch per frame, drawn at once
// and in track order.
#include "script/scriptstore.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Schedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestWindow(640, 480);
        // The names have to match the object names in the script lines, which is how a parsed
        // scene finds its texture.
        makeNamedTexture("red.jpg", 64, 64, kRed);
        makeNamedTexture("green.jpg", 64, 64, kGreen);
        makeNamedTexture("blue.jpg", 64, 64, kBlue);
    }

    // Appends to two parallel tables: a line's time and its text share one index, which
    // script.nextLine counts through. The time is given both in the table and at the start of the
    // text, in milliseconds.
    void lines(const std::vector<std::pair<int32_t, std::string>>& table)
    {
        for (const auto& [time, text] : table) {
            script.sceneTimes.push_back(time);
            script.sceneLines.push_back(text);
        }
    }
};

}  // namespace

TEST_F(Schedule, NewLayersAreDrawnInTheirFirstFrameLowestTrackOnTop)
{
    // Replacing blend factors: only the layer drawn last shows.
    lines({
        {1000, "1000 track 1 type 1 duration 1000 object blue.jpg center blendFunc 1 0"},
        {1000, "1000 track 3 type 1 duration 1000 object red.jpg center blendFunc 1 0"},
        {1000, "1000 track 2 type 1 duration 1000 object green.jpg center blendFunc 1 0"},
    });
    // One millisecond early, nothing may be taken from the tables yet.
    drawFrameAt(999);
    EXPECT_TRUE(sameColor(readPixel(320, 240), kBlack)) << "not yet due";
    drawFrameAt(1000);
    ASSERT_EQ(script.scenes.size(), 3u);
    // The lines came in track order 1, 3, 2; the list is sorted from highest to lowest, so that
    // track 1 is drawn last.
    EXPECT_EQ(script.scenes[0].track, 3);
    EXPECT_EQ(script.scenes[2].track, 1);
    EXPECT_TRUE(sameColor(readPixel(320, 240), kBlue)) << "track 1 lies on top";
}

TEST_F(Schedule, OneBatchOfLinesPerFrame)
{
    lines({
        {1000, "1000 track 4 type 1 duration 5000 object red.jpg"},
        {1000, "1000 object green.jpg"},  // no type, no duration: over at once
        {2000, "2000 track 2 type 1 duration 5000 object blue.jpg"},
    });
    struct Frame {
        int32_t now;
        int32_t nextLine;
        size_t scenes;
    };
    // At 2500 all three lines are due, but just the two that share time 1000 are taken: nextLine
    // becomes 2, and one scene is left because the green one has no duration. The line for 2000
    // waits for the frame at 2501, after which nothing remains to be read.
    const Frame frames[] = {{500, 0, 0}, {2500, 2, 1}, {2501, 3, 2}, {2502, 3, 2}};
    for (const Frame& f : frames) {
        drawFrameAt(f.now);
        EXPECT_EQ(script.nextLine, f.nextLine) << "frame at " << f.now;
        EXPECT_EQ(script.scenes.size(), f.scenes) << "frame at " << f.now;
    }
}
