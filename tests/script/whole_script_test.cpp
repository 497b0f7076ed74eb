// A whole script from the file on disk to the loaded store, and the scene
// table's start times.
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;
using Times = std::vector<int32_t>;

// One pass over the main forms a script can hold: a comment, default settings, a named text, a
// sync group and timed scene lines. The expectations follow each of them to the place where
// loading leaves its result.
TEST(WholeScript, LoadsIntoSceneTableTracksAndSettings)
{
    loadScript(
        "# intro\n"
        "Default 800x600 !sound\n"
        "Define FADE opacity 0 to 1 blend\n"
        "Sync 2 0.5 3 0.5\n"
        "@sync\n"
        "0.0 track 2 type 1 duration 100 object a.jpg insync\n"
        "0.0 track 3 type 1 duration 100 object b.jpg insync\n"
        "1.0 track 1 type 1 sync 0 duration 8.0 object a.jpg\n"
        "2.5 track 0 type 1 duration 3.0 object logo.jpg center FADE\n"
        "10.0 end\n");

    // Numbers written with a decimal point are seconds and come out as milliseconds, so 2.5
    // becomes 2500, while the plain 100 of the first durations stays 100. FADE has given way to
    // its text.
    EXPECT_EQ(linesOf(script.sceneLines), (Lines{
                                     "0 track 2 type 1 duration 100 object a.jpg insync",
                                     "0 track 3 type 1 duration 100 object b.jpg insync",
                                     "1000 track 1 type 1 sync 0 duration 8000 object a.jpg",
                                     "2500 track 0 type 1 duration 3000 object logo.jpg center opacity 0 to 1 blend",
                                     "10000 end",
                                 }));
    EXPECT_EQ(script.sceneTimes, (Times{0, 0, 1000, 2500, 10000}));
    EXPECT_EQ(script.sceneLineNumbers, (std::vector<int>{6, 7, 8, 9, 10}));
    ASSERT_EQ(script.syncTracks.size(), 1u);
    ASSERT_EQ(script.syncTracks[0].size(), 2u);
    EXPECT_EQ(script.syncTracks[0][0].track, 2);
    EXPECT_EQ(script.syncTracks[0][0].duration, 500);
    EXPECT_EQ(script.syncTracks[0][1].track, 3);
    EXPECT_EQ(script.syncTracks[0][1].duration, 500);

    EXPECT_FALSE(einit.windowed);
    EXPECT_FALSE(einit.soundEnabled);
    EXPECT_EQ(einit.modeWidth, 800);
    EXPECT_EQ(einit.screenHeight, 600);

    // Loading leaves its working lists empty; the scenes are still text at this point, so no
    // parsed scene exists yet.
    EXPECT_TRUE(script.lines.empty());
    EXPECT_TRUE(script.lineNumbers.empty());
    EXPECT_TRUE(script.defines.empty());
    EXPECT_TRUE(script.constants.empty());
    EXPECT_EQ(script.nextLine, 0);
    EXPECT_TRUE(script.scenes.empty());
}

TEST(WholeScript, SceneTableStartTimes)
{
    struct Case {
        const char* name;
        const char* scenes;  // the lines after "@sync"
        Times times;
    };
    // A blank line repeats the time before it, or gives 0 when it comes first, while a line with
    // text but no number gives 0 even after -20. Where seconds are not converted, as in "+1.5",
    // the whole part is read: 1.
    const Case cases[] = {
        {"file order is kept", "3000 a\n1000 b\n2000 c", {3000, 1000, 2000}},
        {"blanks right after @sync", "  \n1500 a\n \t\n", {0, 1500, 1500}},
        {"a sign stops the conversion", "+1.5 scene 0", {1}},
        {"no leading number", "x\n-20 y\nz", {0, -20, 0}},
        {"beyond 32 bits", "99999999999 a\n-99999999999 b",
         {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}},
        {"the replaced name counts as the previous token", "Define X 1.5\nX scene 0", {1}},
        {"empty section", "", {}},
    };
    for (const Case& c : cases) {
        loadScript(std::string("@sync\n") + c.scenes);
        EXPECT_EQ(script.sceneTimes, c.times) << c.name;
        // Times and lines are parallel lists, so blank lines must keep an entry in both.
        EXPECT_EQ(script.sceneLines.size(), script.sceneTimes.size()) << c.name;
    }
}
