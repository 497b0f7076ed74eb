// Editing the show from the strip, as event sequences: a click selects a
// scene, a drag of the selected bar moves its start or its end, keys do the
// same a frame or a snap point at a time, and Escape lets go. At 640x480
// the strip shows 21 s across, 32.8125 ms a pixel: the scene of line 4 lies
// from x 61 to 244, that of line 5 from 366 to 488.
#include "session_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Paused at 10 s with the strip shown.
SessionRig withStrip(SessionRig::Options options = {})
{
    SessionRig rig(options);
    rig.playUntil(10000);
    rig.at(10005, key(Key::Space));
    rig.at(10010, key(Key::T));
    rig.at(10015, turn());
    return rig;
}

std::vector<DevEvent> drag(int fromX, int toX, Modifiers modifiers = {})
{
    return {button(true, fromX, kBarY), motion(fromX + (toX - fromX) / 2, kBarY, modifiers),
            motion(toX, kBarY, modifiers), button(false, toX, kBarY, modifiers)};
}

}  // namespace

// A click on a bar selects its scene without seeking, and the caption and
// the strip show it; a click on the strip's free part still seeks and keeps
// the selection. Escape lets go of the selection first, then ends dev mode.
TEST(StripEdit, AClickSelectsAndEscapeLetsGoBeforeItQuits)
{
    SessionRig rig = withStrip();
    EXPECT_EQ(rig.at(11000, click(150, kBarY)), "");
    EXPECT_EQ(rig.session().selected, 4);
    EXPECT_EQ(rig.at(11005, turn()), "put 10000, frame 10000 +strip sel 4");
    rig.playUntil(11500);
    EXPECT_EQ(rig.caption(), "demo | 10.000 s | paused | selected line 4 a.jpg");

    EXPECT_EQ(rig.at(11600, click(320, kBarY)), "put 10500, music at 10500") << "between the bars";
    EXPECT_EQ(rig.session().selected, 4);
    EXPECT_EQ(rig.at(11700, click(400, kBarY)), "");
    EXPECT_EQ(rig.session().selected, 5);

    rig.at(11800, key(Key::Escape));
    EXPECT_FALSE(rig.session().selected);
    EXPECT_FALSE(rig.session().quit);
    EXPECT_EQ(rig.at(11805, turn()), "frame 10500 +strip") << "the seek's frame, without the outline";
    rig.at(11900, key(Key::Escape));
    EXPECT_TRUE(rig.session().quit);
}

// The selected bar follows the pointer, redrawn once a turn with the drop's
// place, which is a frame of the grid, or with Shift a snap point within a
// few pixels; the drop rewrites the script. Moved less than 3 pixels, or
// pressed on a bar not yet selected, nothing moves.
TEST(StripEdit, DragsMoveTheStartOrTheEndOfTheSelectedScene)
{
    struct Row {
        const char* what;
        int fromX, toX;
        Modifiers modifiers;
        const char* preview;  // nullptr: not moved, nothing drawn again
        const char* dropped;
    };
    const Row rows[] = {
        // +30 px is +984 ms from the start at 2 s: 2984, the grid frame 2983.
        {"the body", 150, 180, {}, " preview 4 2983-8983", "edit line 4 start 2983 at 10000"},
        {"the body, before 0", 150, 0, {}, " preview 4 0-6000", "edit line 4 start 0 at 10000"},
        // The end at 8 s, to 11878 ms: the grid frame 11883, or with Shift
        // line 5's start at 12 s, 122 ms away.
        {"the end", 242, 362, {}, " preview 4 2000-11883", "edit line 4 end 11883 at 10000"},
        {"the end to a scene's start", 242, 362, kShift, " preview 4 2000-12000", "edit line 4 end 12000 at 10000"},
        {"the end never before the start", 242, 10, {}, " preview 4 2000-2016", "edit line 4 end 2016 at 10000"},
        {"two pixels", 150, 152, {}, nullptr, ""},
    };
    for (const Row& row : rows) {
        SessionRig rig = withStrip();
        rig.at(11000, click(150, kBarY));
        rig.at(11005, turn());
        const std::vector<DevEvent> gesture = drag(row.fromX, row.toX, row.modifiers);
        EXPECT_EQ(rig.at(11100, {gesture[0], gesture[1], gesture[2]}), "") << row.what;
        const std::string drawn = row.preview ? std::string("put 10000, frame 10000 +strip sel 4") + row.preview : "";
        EXPECT_EQ(rig.at(11105, turn()), drawn) << row.what;
        EXPECT_EQ(rig.at(11200, {gesture[3]}), row.dropped) << row.what;
        EXPECT_EQ(rig.session().selected, 4) << row.what;
    }

    SessionRig unselected = withStrip();
    EXPECT_EQ(unselected.at(11000, drag(150, 250)), "");
    unselected.at(11005, turn());
    EXPECT_EQ(unselected.at(11100, drag(150, 250)), "edit line 4 start 5283 at 10000")
        << "selected by the first press, moved by the second drag";
}

// Line 5 begun where line 4 ends, at 8 s (x 244): a press a pixel or two
// either side of the meeting takes the bar under the pointer, and the
// selected bar's end before the other bar's body, whichever is drawn on top.
TEST(StripEdit, AnEndIsGrabbedWhereTheNextSceneOfItsTrackBegins)
{
    SessionRig::Options options;
    options.map.bars[1].start = 8000;
    SessionRig rig = withStrip(options);
    EXPECT_EQ(rig.at(11000, click(242, kBarY)), "") << "on line 4 by its end: selected, not sought";
    EXPECT_EQ(rig.session().selected, 4);
    rig.at(11005, turn());
    EXPECT_EQ(rig.at(11100, drag(246, 306)), "edit line 4 end 10033 at 10000");

    SessionRig other = withStrip(options);
    other.at(11000, click(246, kBarY));
    EXPECT_EQ(other.session().selected, 5);
}

TEST(StripEdit, TheCaptionSaysWhereTheDropGoes)
{
    SessionRig rig = withStrip();
    rig.at(11000, click(150, kBarY));
    rig.at(11100, {button(true, 150, kBarY), motion(180, kBarY)});
    rig.playUntil(11600);
    EXPECT_EQ(rig.caption(), "demo | 10.000 s | paused | line 4 a.jpg | selected line 4 a.jpg start 2.983 s");
}

// The keys edit the selected scene a frame at a time, with Shift to the
// next snap point: here line 4's start and end at 2 s and 8 s, and the
// loop's end marked at 14 s. Without a selection, Ctrl and the arrows do as
// the arrows alone.
TEST(StripEdit, KeysMoveTheSelectedScenesStartAndEnd)
{
    struct Row {
        Key key;
        Modifiers modifiers;
        const char* done;
    };
    const Row rows[] = {
        {Key::Right, kCtrl, "edit line 5 start 12016 at 14000"},
        {Key::Left, kCtrl, "edit line 5 start 11983 at 14000"},
        {Key::Up, kCtrl, "edit line 5 end 16016 at 14000"},
        {Key::Down, kCtrl, "edit line 5 end 15983 at 14000"},
        {Key::Left, kCtrlShift, "edit line 5 start 8000 at 14000"},
        {Key::Right, kCtrlShift, "edit line 5 start 14000 at 14000"},
        {Key::Down, kCtrlShift, "edit line 5 end 14000 at 14000"},
        {Key::Up, kCtrlShift, ""},
    };
    SessionRig rig = withStrip();
    for (int i = 0; i < 4; ++i)
        rig.at(10100 + i, key(Key::Right));
    rig.at(10200, key(Key::RightBracket));
    rig.at(10300, click(400, kBarY));
    uint32_t ms = 11000;
    for (const Row& row : rows) {
        EXPECT_EQ(rig.at(ms, key(row.key, row.modifiers)), row.done);
        ms += 100;
    }

    rig.at(ms, key(Key::Escape));
    EXPECT_EQ(rig.at(ms + 100, key(Key::Left, kCtrl)), "put 13000, music at 13000");
    EXPECT_EQ(rig.at(ms + 200, key(Key::Up, kCtrl)), "");

    // A scene one frame long is not shortened to nothing.
    SessionRig::Options options;
    options.map.bars[0].end = 2016;
    SessionRig oneFrame = withStrip(options);
    oneFrame.at(11000, click(62, kBarY));
    EXPECT_EQ(oneFrame.at(11100, key(Key::Down, kCtrl)), "");
}

TEST(StripEdit, UndoRedoAndTheScriptsDownloadHaveTheirKeys)
{
    SessionRig rig = withStrip();
    EXPECT_EQ(rig.at(11000, key(Key::Z, kCtrl)), "undo at 10000");
    EXPECT_EQ(rig.at(11100, key(Key::Z, kCtrlShift)), "redo at 10000");
    EXPECT_EQ(rig.at(11200, key(Key::Y, kCtrl)), "redo at 10000");
    EXPECT_EQ(rig.at(11300, key(Key::S)), "offer script");
    EXPECT_EQ(rig.at(11400, key(Key::Z)), "") << "Z alone is no key";
}

// An edit reloads the show at its time, and the scene stays selected where
// its line went. A reload from outside keeps the selection while its line
// is there and ends a drag, which was of the show as it was.
TEST(StripEdit, TheSelectionFollowsTheEditsAndTheReloads)
{
    SessionRig rig = withStrip();
    rig.at(11000, click(150, kBarY));
    dev::Reloaded moved;
    moved.showChanged = true;
    moved.map = twentySecondShow();
    moved.map.bars[0].line = 6;
    rig.nextWritten = dev::ScriptWritten{6, moved};
    EXPECT_EQ(rig.at(11100, key(Key::Right, kCtrl)), "edit line 4 start 2016 at 10000, put 10000");
    EXPECT_EQ(rig.session().selected, 6);

    rig.nextReload = moved;
    rig.at(11200, {dev::FilesChanged{}});
    EXPECT_EQ(rig.session().selected, 6);
    rig.at(11300, {button(true, 150, kBarY), motion(180, kBarY)});
    rig.at(11400, {dev::FilesChanged{}});
    EXPECT_EQ(rig.at(11500, {button(false, 180, kBarY)}), "") << "a drag across a reload";

    rig.nextReload.map.bars.erase(rig.nextReload.map.bars.begin());
    rig.at(11600, {dev::FilesChanged{}});
    EXPECT_FALSE(rig.session().selected) << "its line is gone";
}
