// Dev mode's session as event sequences at given milliseconds: what the
// author's keys and mouse, the frames and the reloads make it do.
#include "session_rig.h"

#include "base/showtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

int count(const std::string& log, const std::string& what)
{
    int found = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
        ++found;
    return found;
}

// A rig playing from 0 and paused at 10 s, its frame drawn.
SessionRig pausedAtTenSeconds(SessionRig::Options options = {})
{
    SessionRig rig(options);
    rig.playUntil(10000);
    EXPECT_EQ(rig.at(10005, key(Key::Space)), "music paused, put 10000, music at 10000");
    rig.at(10010, turn());
    return rig;
}

}  // namespace

TEST(DevSession, StartsAtItsTimeWithTheMusic)
{
    SessionRig::Options options;
    options.startMs = 2500;
    SessionRig rig(options);
    EXPECT_EQ(rig.started(), "put 2500, music at 2500, music plays");
    EXPECT_EQ(rig.at(16, turn()), "frame 2516");
}

// Each key from a paused frame: what it does at once, and the frame it
// lands on, drawn in the next turn with its caption before the turn is over.
TEST(DevSession, KeysWhilePausedLandOnGridFramesAndTheCaptionComesWithTheFrame)
{
    struct Row {
        Key key;
        Modifiers modifiers;
        const char* done;
        int32_t landing;
    };
    const Row rows[] = {
        {Key::Home, {}, "put 0, music at 0", 0},
        {Key::Right, {}, "put 1000, music at 1000", 1000},
        // The next grid frame is the one playing on draws: no seek.
        {Key::Period, {}, "music at 1016", 1016},
        {Key::Period, {}, "music at 1033", 1033},
        {Key::Comma, {}, "put 1016, music at 1016", 1016},
        {Key::Left, {}, "put 16, music at 16", 16},
        {Key::Left, {}, "put 0, music at 0", 0},
        {Key::Comma, {}, "put 0, music at 0", 0},
        {Key::Right, kShift, "put 10000, music at 10000", 10000},
        {Key::Left, kShift, "put 0, music at 0", 0},
    };
    SessionRig::Options options;
    options.captions = true;
    SessionRig rig = pausedAtTenSeconds(options);
    uint32_t ms = 11000;
    for (const Row& row : rows) {
        EXPECT_EQ(rig.at(ms, key(row.key, row.modifiers)), row.done) << row.done;
        const std::string frame = "frame " + std::to_string(row.landing);
        const std::string turned = rig.at(ms + 5, turn());
        EXPECT_EQ(turned.substr(0, turned.find(',')), frame) << row.done;
        EXPECT_EQ(rig.caption(), "demo | " + secondsText(row.landing) + " s | paused") << row.done;
        ms += 100;
    }
}

// Playing, a seek lands where asked, and a step pauses on the grid frame
// after the one on screen.
TEST(DevSession, KeysWhilePlaying)
{
    SessionRig rig;
    rig.playUntil(5000);
    EXPECT_EQ(rig.at(5004, key(Key::Right)), "put 6004, music at 6004");
    EXPECT_EQ(rig.at(5020, turn()), "frame 6020");
    EXPECT_EQ(rig.at(5024, key(Key::Period)), "music paused, put 6033, music at 6033");
    EXPECT_TRUE(rig.session().clock.paused());
}

// The replay behind a seek takes its time, which is no show time.
TEST(DevSession, TheTimeASeekTakesDoesNotCount)
{
    SessionRig rig;
    rig.playUntil(5000);
    rig.putCost = 300;
    EXPECT_EQ(rig.at(5004, key(Key::Right)), "put 6004, music at 6004");
    EXPECT_EQ(rig.at(5320, turn()), "frame 6020");
}

TEST(DevSession, PauseHoldsTheFrameAndTheTimeAndGoingOnStartsFromThere)
{
    SessionRig::Options options;
    options.waits = true;
    SessionRig rig(options);
    rig.playUntil(333);
    EXPECT_EQ(rig.at(340, key(Key::Space)), "music paused, put 333, music at 333");
    EXPECT_EQ(rig.at(350, turn()), "frame 333, wait 1");
    EXPECT_EQ(rig.at(360, turn()), "wait 10, wait 1") << "a paused show draws nothing and waits";
    EXPECT_TRUE(rig.playUntil(2340).empty()) << "frames were drawn while paused";
    EXPECT_EQ(rig.at(2345, key(Key::Space)), "music on");
    EXPECT_EQ(rig.at(2361, turn()), "frame 349, wait 1") << "the clock ran on while paused";
}

// A window uncovered loses its pixels: a paused frame is drawn again from a
// seek, so that it is the same frame; a playing show draws its next anyway.
TEST(DevSession, APausedFrameIsDrawnAgainWhenUncovered)
{
    SessionRig rig = pausedAtTenSeconds();
    EXPECT_EQ(rig.at(10100, {windowEvent(InputEvent::Kind::Expose)}), "put 10000");
    EXPECT_EQ(rig.at(10105, turn()), "frame 10000");

    SessionRig playing;
    playing.playUntil(1000);
    EXPECT_EQ(playing.at(1005, {windowEvent(InputEvent::Kind::Expose)}), "");
}

TEST(DevSession, ALoopedSectionIsNeverLeft)
{
    SessionRig rig;
    rig.playUntil(500);
    rig.at(505, key(Key::LeftBracket));
    rig.playUntil(1300);
    rig.at(1305, key(Key::RightBracket));
    rig.at(1306, key(Key::L));
    EXPECT_EQ(rig.at(1312, turn()), "put 505, music at 505, frame 505");
    const std::vector<int32_t> frames = rig.playUntil(4000);
    int wraps = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_GE(frames[i], 505);
        EXPECT_LT(frames[i], 1305);
        wraps += i > 0 && frames[i] < frames[i - 1];
    }
    EXPECT_GE(wraps, 3);
    // Switched off, the show plays on past the section.
    rig.at(4005, key(Key::L));
    const std::vector<int32_t> after = rig.playUntil(6000);
    EXPECT_GT(after.back(), 1305);
}

// "end" pauses on the last frame of the grid before it, however the show
// got there; with the loop on and only its start marked, it goes back there.
TEST(DevSession, EndPausesOnTheLastFrameOrGoesRoundTheLoop)
{
    struct Row {
        int32_t startMs;
        const char* started;
    };
    for (const Row& row : {Row{0, "put 0, music at 0, music plays"}, Row{1000, "put 999, music at 999, music plays"},
                           Row{5000, "put 999, music at 999, music plays"}}) {
        SessionRig::Options options;
        options.end = 1000;
        options.startMs = row.startMs;
        SessionRig rig(options);
        EXPECT_EQ(rig.started(), row.started);
        const std::vector<int32_t> frames = rig.playUntil(2000);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back(), 983) << row.startMs;
        EXPECT_TRUE(rig.session().clock.paused()) << row.startMs;
        EXPECT_EQ(rig.session().shownTime, 983) << row.startMs;
    }

    SessionRig::Options options;
    options.end = 3000;
    SessionRig looping(options);
    looping.playUntil(1000);
    looping.at(1005, key(Key::LeftBracket));
    looping.at(1006, key(Key::L));
    const std::vector<int32_t> frames = looping.playUntil(8000);
    EXPECT_FALSE(looping.session().clock.paused()) << "the show paused at its end";
    int wraps = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        wraps += frames[i] < frames[i - 1];
    EXPECT_GE(wraps, 2);
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](int32_t t) { return t >= 1005; }));
}

// A key held past half a second does its work again every 30 ms, once a turn
// at most, until it is let go or the window loses the keyboard. Only the
// keys that move through the show repeat.
TEST(DevSession, HeldKeysRepeatTheKeysThatMove)
{
    struct Row {
        const char* what;
        Key key;
        uint32_t heldMs;
        bool focusLost;
        int seeks;  // the press's own included
    };
    // Turns 16 ms apart from 1016 on: the first at or past 1500 is 1512,
    // then every second turn until the key is let go.
    const Row rows[] = {
        {"Right held under the delay", Key::Right, 400, false, 1},
        {"Right held a second", Key::Right, 1000, false, 1 + 16},
        {"comma held a second", Key::Comma, 1000, false, 1 + 16},
        {"Right held, then the focus lost", Key::Right, 1000, true, 1},
        {"Space held", Key::Space, 1000, false, 0},
        {"L held", Key::L, 1000, false, 0},
    };
    for (const Row& row : rows) {
        SessionRig rig = pausedAtTenSeconds();
        std::string log = rig.at(1000 + 10000, {keyDown(row.key)});
        if (row.focusLost)
            log += rig.at(11200, {windowEvent(InputEvent::Kind::FocusLost)});
        for (uint32_t ms = 11016; ms < 11000 + row.heldMs; ms += 16)
            log += rig.at(ms, turn());
        log += rig.at(11000 + row.heldMs, {keyUp(row.key)});
        for (uint32_t ms = 11000 + row.heldMs + 16; ms < 13000; ms += 16)
            log += rig.at(ms, turn());
        EXPECT_EQ(count(log, "put "), row.seeks) << row.what << ": " << log;
    }
}

// The strip at the foot of the window: a click seeks to the time under the
// pointer, a drag scrubs, the wheel zooms about the pointer, and the scene
// under the pointer is named. Above the strip, or with it hidden, the mouse
// does nothing.
TEST(DevSession, TheStripSeeksScrubsZoomsAndNamesTheSceneUnderThePointer)
{
    SessionRig rig = pausedAtTenSeconds();
    EXPECT_EQ(rig.at(11000, click(320, kAxisY)), "") << "the strip is hidden";
    EXPECT_EQ(rig.at(11010, key(Key::T)), "put 10000");
    EXPECT_EQ(rig.at(11015, turn()).rfind("frame 10000 +strip", 0), 0u);

    EXPECT_EQ(rig.at(11100, click(320, kAxisY)), "put 10500, music at 10500");
    EXPECT_EQ(rig.at(11200, click(320, 400)), "") << "above the strip";
    EXPECT_EQ(rig.at(11300, {button(true, 480, kAxisY)}), "put 15750, music at 15750");
    EXPECT_EQ(rig.at(11310, {motion(400, kAxisY)}), "put 13116, music at 13116") << "on the grid frame before";
    EXPECT_EQ(rig.at(11320, {button(false, 400, kAxisY)}), "");
    EXPECT_EQ(rig.at(11330, {motion(320, kAxisY)}), "") << "a drag let go";
    rig.at(11335, turn());

    EXPECT_EQ(rig.at(11400, {wheel(160, kAxisY, 1)}), "put 13116");
    EXPECT_EQ(rig.session().strip.timeAt(160), 5250);
    EXPECT_EQ(rig.session().strip.timeAt(320), 5250 + 4200) << "four fifths of the span across";
    EXPECT_EQ(rig.at(11500, {wheel(160, 300, 1)}), "");

    rig.at(11600, {motion(100, kBarY)});
    EXPECT_EQ(rig.session().pointed, "line 4 a.jpg");
    rig.playUntil(12000);
    EXPECT_EQ(rig.caption(), "demo | 13.116 s | paused | line 4 a.jpg");
    rig.at(12100, {motion(320, kBarY)});
    rig.playUntil(12500);
    EXPECT_EQ(rig.caption(), "demo | 13.116 s | paused");
}

// A shot is the grid frame of the time on screen drawn afresh and kept
// before the strip goes over it; a playing show goes on from it.
TEST(DevSession, AShotDrawsItsFrameAfreshAndThePlayingShowGoesOn)
{
    SessionRig playing;
    playing.playUntil(5000);
    EXPECT_EQ(playing.at(5005, key(Key::P)),
              "music paused, put 5000, music at 5000, frame 5000 kept, shot 5000, music on");
    EXPECT_FALSE(playing.session().clock.paused());
    EXPECT_EQ(playing.at(5021, turn()), "frame 5016");

    SessionRig paused = pausedAtTenSeconds();
    paused.at(10100, key(Key::T));
    paused.at(10105, turn());
    EXPECT_EQ(paused.at(10200, key(Key::P)),
              "music paused, put 10000, music at 10000, frame 10000 +strip kept, shot 10000");
    EXPECT_TRUE(paused.session().clock.paused());
}

TEST(DevSession, TheInspectorNamesTheScenesOfTheFrameOnScreen)
{
    SessionRig rig = pausedAtTenSeconds();
    EXPECT_EQ(rig.at(10100, key(Key::I)), "scenes at 10000");
    EXPECT_EQ(rig.at(10200, [] {
        std::vector<DevEvent> keys = key(Key::Right);
        const std::vector<DevEvent> inspect = key(Key::I);
        keys.insert(keys.end(), inspect.begin(), inspect.end());
        return keys;
    }()),
              "put 11000, music at 11000, frame 11000, scenes at 11000")
        << "a frame still due is drawn first";
}

// R and a change of the files reload at the show's time; music that comes
// with a reload starts there. A script that no longer loads is named in the
// caption until a reload reads it.
TEST(DevSession, ReloadsKeepTheTimeAndTheCaptionSaysWhileTheScriptIsBroken)
{
    SessionRig::Options options;
    options.captions = true;
    SessionRig rig(options);
    rig.playUntil(5000);
    rig.nextReload.showChanged = true;
    rig.nextReload.map = twentySecondShow();
    EXPECT_EQ(rig.at(5004, key(Key::R)), "music at 5004, reload at 5004, put 5004");
    rig.at(5020, turn(5010));
    EXPECT_EQ(rig.at(5030, {dev::FilesChanged{}}), "reload at 5030, put 5030") << "music is heard: no seek";

    rig.nextReload = dev::Reloaded{};
    rig.nextReload.brokenLine = 2;
    EXPECT_EQ(rig.at(5100, {dev::FilesChanged{}}), "reload at 5100");
    rig.playUntil(5600);
    EXPECT_NE(rig.caption().find(" | script broken: line 2"), std::string::npos) << rig.caption();

    rig.nextReload = dev::Reloaded{};
    rig.nextReload.showChanged = true;
    rig.nextReload.end = 9000;
    rig.nextReload.map = twentySecondShow();
    rig.nextReload.map.end = 9000;
    rig.at(5700, {dev::FilesChanged{}});
    EXPECT_EQ(rig.session().show.end, 9000);
    rig.playUntil(6200);
    EXPECT_EQ(rig.caption().find("script broken"), std::string::npos) << rig.caption();
}

TEST(DevSession, EscapeAndACloseRequestEndIt)
{
    for (const std::vector<DevEvent>& ending :
         {key(Key::Escape), std::vector<DevEvent>{windowEvent(InputEvent::Kind::Quit)}}) {
        SessionRig rig = pausedAtTenSeconds();
        rig.at(10100, key(Key::Right));
        rig.at(10105, ending);
        EXPECT_TRUE(rig.session().quit);
        EXPECT_EQ(rig.at(10110, {dev::TurnEnds{}}), "") << "no frame is drawn on the way out";
    }
}

// The caption's content as the session hands it over.
TEST(DevSession, TheCaptionNamesTheRowPauseAndLoop)
{
    SessionRig::Options options;
    options.captions = true;
    options.rowAt = [](int32_t ms) { return ModuleRow{ms / 1000, ms % 1000 / 100}; };
    SessionRig rig = pausedAtTenSeconds(options);
    rig.at(10100, key(Key::Home));
    rig.at(10105, turn());
    EXPECT_EQ(rig.caption(), "demo | 0.000 s | order 0 row 0 | paused");
    rig.at(10200, key(Key::Right));
    rig.at(10205, key(Key::LeftBracket));
    rig.at(10206, key(Key::L));
    rig.at(10210, turn());
    EXPECT_EQ(rig.caption(), "demo | 1.000 s | order 1 row 0 | paused | loop 1.000-end");
}
