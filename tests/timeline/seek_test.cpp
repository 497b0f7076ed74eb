// Seeking: the show state at a time is the one that advancing it at every
// frame of the grid from 0 gives, however few frames the seek advances to.
#include "timeline/seek.h"

#include "effects/ribbon.h"
#include "runtime/init.h"
#include "runtime/main.h"
#include "script/scriptstore.h"
#include "show_folder.h"
#include "timeline/effect.h"
#include "timeline_script.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every member of a scene, definitions and state alike, in one line that
// shows where two scenes differ.
std::string describe(const CScene& s)
{
    std::ostringstream out;
    const bool flags[] = {s.blend,       s.envmap,     s.wireframe,  s.rotateHasTo,   s.translateHasTo, s.scaleHasTo,
                          s.moveHasTo,   s.colorHasTo, s.angleHasTo, s.objectHasTo,   s.opacityHasTo,   s.hasRotate,
                          s.hasTranslate, s.hasScale,  s.hasMove,    s.hasColor,      s.hasOpacity,     s.hasMask,
                          s.maskHasTo,   s.sync,       s.insync,     s.center};
    for (const bool flag : flags)
        out << flag;
    const int32_t ints[] = {s.duration, s.startTime, s.endTime,   s.syncEndTime, s.track,     s.type,
                            s.objectId, s.objectFrom, s.objectTo, s.maskId,      s.maskFrom,  s.maskTo,
                            s.blendSrc, s.blendDst,   s.width,    s.height,      s.syncTrack, s.syncIndex,
                            s.nextSyncTime, s.sceneKind};
    for (const int32_t value : ints)
        out << ' ' << value;
    for (const float value : {s.opacity, s.opacityFrom, s.opacityTo, s.angle, s.angleFrom, s.angleTo, s.remaining})
        out << ' ' << value;
    for (const COLOR& c : {s.color, s.colorFrom, s.colorTo})
        out << ' ' << c.r << ',' << c.g << ',' << c.b;
    for (const VECTOR& v : {s.rotateAxis, s.rotateFrom, s.rotateTo, s.scale, s.scaleFrom, s.scaleTo, s.translate,
                            s.translateFrom, s.translateTo})
        out << ' ' << v.x << ',' << v.y << ',' << v.z;
    for (const POINT2& p : {s.move, s.moveFrom, s.moveTo})
        out << ' ' << p.x << ',' << p.y;
    return out.str();
}

// What the next frame starts from.
std::vector<std::string> showState()
{
    std::vector<std::string> state{"nextLine " + std::to_string(script.nextLine),
                                   "ended " + std::to_string(engine.ended), "ribbon " + describe(scene1)};
    for (const CScene& s : script.scenes)
        state.push_back(describe(s));
    return state;
}

void loadShow(const std::string& text)
{
    ShowFolder show;
    show.script(text);
    script = CScript();
    einit.setDefaults();
    script.init(show.dataPath("script.txt").c_str());
}

// Seeks to every time in `times` and compares with a play that advances at
// every frame of the grid; `times` ascending.
void expectSeeksMatchPlay(const std::vector<int32_t>& times, int fps)
{
    std::map<int32_t, std::vector<std::string>> played;
    rewindShow();
    int64_t frame = 0;
    for (const int32_t time : times) {
        for (; gridTime(frame, fps) < time && !engine.ended; ++frame)
            effect.advance(gridTime(frame, fps));
        played[time] = showState();
    }
    for (const int32_t time : times) {
        seekShow(time, fps);
        EXPECT_EQ(showState(), played[time]) << "seek to " << time << " at " << fps << " fps";
    }
}

}  // namespace

TEST(Seek, GivesThePlayedStateOnAndOffTheGrid)
{
    loadShow(busyTimelineScript(800, 60));
    std::vector<int32_t> times;
    // Every time of the first seconds, where the templates and the first sync
    // steps come; then a spread of grid times and the milliseconds around them.
    for (int32_t t = 0; t < 1500; t += t < 300 ? 1 : 7)
        times.push_back(t);
    for (int64_t frame = 100; gridTime(frame, 60) < 61000; frame += 47)
        for (const int32_t offset : {-1, 0, 1})
            times.push_back(gridTime(frame, 60) + offset);
    expectSeeksMatchPlay(times, 60);
}

// vormix-capture seeks on its own grid.
TEST(Seek, GivesThePlayedStateOnOtherGrids)
{
    loadShow(busyTimelineScript(400, 40));
    for (const int fps : {1, 24, 25, 30, 1000}) {
        std::vector<int32_t> times;
        for (int32_t t = 0; t < 41000; t += 331)
            times.push_back(t);
        expectSeeksMatchPlay(times, fps);
    }
}

TEST(Seek, StopsAtTheEndAsAPlayDoes)
{
    loadShow("Default !sound\n@sync\n"
             "0 track 1 type 1 duration 5000\n"
             "1000 track 2 type 1 duration 500\n"
             "2000 end\n"
             "3000 track 3 type 1 duration 5000\n");
    seekShow(1500);
    EXPECT_FALSE(engine.ended);
    ASSERT_EQ(script.scenes.size(), 2u);
    seekShow(100000);
    EXPECT_TRUE(engine.ended);
    EXPECT_EQ(script.nextLine, 2) << "the end line is where the show stopped";
    ASSERT_EQ(script.scenes.size(), 1u) << "the track-2 scene retired on the way";
    EXPECT_EQ(script.scenes[0].track, 1);
    seekShow(999);
    EXPECT_FALSE(engine.ended) << "a seek back before the end plays on";
    EXPECT_EQ(script.nextLine, 1);
}
