// Seeking: the show state at a time is the one that advancing it at every
// frame of the grid from 0 gives, however few frames the seek advances to.
#include "timeline/seek.h"

#include "effects/ribbon.h"
#include "frame_fixture.h"
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "show_folder.h"
#include "timeline/effect.h"
#include "timeline_script.h"

#include <gtest/gtest.h>

#include <cstdint>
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
std::vector<std::string> showState(ShowProgress progress)
{
    std::vector<std::string> state{"nextLine " + std::to_string(script.nextLine),
                                   "ended " + std::to_string(progress == ShowProgress::Ended),
                                   "ribbon " + describe(scene1)};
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
// every frame of the grid; `times` ascending. The seeks go forth, then back,
// each from the checkpoints that the seeks before it left.
void expectSeeksMatchPlay(const std::vector<int32_t>& times, int fps)
{
    std::map<int32_t, std::vector<std::string>> played;
    rewindShow();
    int64_t frame = 0;
    ShowProgress progress = ShowProgress::GoesOn;
    for (const int32_t time : times) {
        for (; gridTime(frame, fps) < time && progress == ShowProgress::GoesOn; ++frame)
            progress = effect.advance(gridTime(frame, fps));
        played[time] = showState(progress);
    }
    for (const int32_t time : times) {
        const ShowProgress sought = seekShow(time, fps);
        EXPECT_EQ(showState(sought), played[time]) << "seek to " << time << " at " << fps << " fps";
    }
    for (auto i = static_cast<std::ptrdiff_t>(times.size()) - 1; i >= 0; i -= 5) {
        const int32_t time = times[static_cast<size_t>(i)];
        EXPECT_EQ(showState(seekShow(time, fps)), played[time]) << "seek back to " << time << " at " << fps << " fps";
    }
}

// A small show whose steps depend on each other: sync scenes on the very
// tracks the entries name, so that they lend to each other; ordinary scenes
// that lend for a while and leave; entries of no length; a track no scene
// carries until a late line does; and a sync track without entries.
std::string tangledScript(uint64_t seed)
{
    uint64_t state = seed;
    const auto below = [&state](int bound) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(bound));
    };
    std::string text = "Default !sound !fullscreen\n"
                       "Sync 1 50 2 0 3 100 9 20\n"
                       "Sync 2 30 1 16 4 0 4 200\n"
                       "Sync 3 0 5 17\n"
                       "Sync\n"
                       "@sync\n";
    int time = 0;
    for (int i = 0; i < 60; ++i) {
        time += below(400);
        std::string line = std::to_string(time) + " track " + std::to_string(1 + below(4)) + " type 1";
        switch (below(5)) {
        case 0:
        case 1:
            line += " sync " + std::to_string(below(5)) + " duration " + std::to_string(below(3000));
            break;
        case 2:
            line += " duration 100 insync";
            break;
        default:
            line += " duration " + std::to_string(below(900));
        }
        text += line + " opacity 0." + std::to_string(1 + below(9)) + " move " + std::to_string(i) + " 0\n";
    }
    text += std::to_string(time / 2) + " track 9 type 1 duration 400 opacity 0.3\n";
    return text;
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

// A script read again is replayed afresh: nothing of the seeks in the one
// before it is taken for it, even when the same file is read.
TEST(Seek, AScriptReadAgainIsNotSoughtFromTheCheckpointsOfTheOneBefore)
{
    loadShow(busyTimelineScript(400, 40));
    seekShow(30000);
    seekShow(10000);
    loadShow(tangledScript(7));
    expectSeeksMatchPlay({9000, 20000, 30000}, 60);
    loadShow(busyTimelineScript(400, 40));
    seekShow(30000);
    const std::vector<std::string> sought = showState(ShowProgress::GoesOn);
    loadShow(busyTimelineScript(400, 40));
    expectSeeksMatchPlay({30000}, 60);
    EXPECT_EQ(showState(seekShow(30000)), sought);
}

TEST(Seek, StopsAtTheEndAsAPlayDoes)
{
    loadShow("Default !sound\n@sync\n"
             "0 track 1 type 1 duration 5000\n"
             "1000 track 2 type 1 duration 500\n"
             "2000 end\n"
             "3000 track 3 type 1 duration 5000\n");
    EXPECT_EQ(seekShow(1500), ShowProgress::GoesOn);
    ASSERT_EQ(script.scenes.size(), 2u);
    EXPECT_EQ(seekShow(100000), ShowProgress::Ended);
    EXPECT_EQ(script.nextLine, 2) << "the end line is where the show stopped";
    ASSERT_EQ(script.scenes.size(), 1u) << "the track-2 scene retired on the way";
    EXPECT_EQ(script.scenes[0].track, 1);
    EXPECT_EQ(seekShow(999), ShowProgress::GoesOn) << "a seek back before the end plays on";
    EXPECT_EQ(script.nextLine, 1);
}

// Steps that take from scenes that step themselves, or from scenes that leave.
TEST(Seek, GivesThePlayedStateWhenScenesLendToEachOther)
{
    // The leader, a sync scene, comes first in the list and takes track 1
    // from the ordinary scene that carries it; the follower, behind them all,
    // takes track 1 from the leader, or from itself while the leader is on
    // track 2 or once the ordinary scene has left; a later track-1 scene
    // stands behind both and lends nothing.
    const std::string chain = "Default !sound !fullscreen\n"
                              "Sync 1 100 2 100\n"
                              "Sync 1 30\n"
                              "@sync\n"
                              "0 track 1 type 1 duration 300 opacity 0.1\n"
                              "0 track 2 type 1 duration 100 insync opacity 0.2\n"
                              "10 track 5 type 1 sync 0 duration 5000 opacity 0.3\n"
                              "20 track 0 type 1 sync 1 duration 5000 opacity 0.4\n"
                              "650 track 1 type 1 duration 2000 opacity 0.9\n";
    std::vector<std::string> shows{chain};
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u})
        shows.push_back(tangledScript(seed));
    for (size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE("show " + std::to_string(i) + ":\n" + shows[i]);
        loadShow(shows[i]);
        std::vector<int32_t> times;
        for (int32_t t = 0; t < 12000; t += 37)
            times.push_back(t);
        for (const int fps : {60, 24})
            expectSeeksMatchPlay(times, fps);
    }
}

// A scene that leaves in the very frame in which a batch comes is still in
// the list when the batch is placed. The sync scene on track 10 takes tracks
// 9 and 5 by turns; the track-8 scene, listed behind it while it is on 9,
// stays behind it; at 2 s, its last step on 5 and its end, the track-7 line
// goes before it, and so ahead of the track-8 scene.
TEST(Seek, PlacesABatchAmongTheScenesThatLeaveInItsFrame)
{
    loadShow("Default !sound !fullscreen\n"
             "Sync 9 100 5 100\n"
             "@sync\n"
             "0 track 10 type 1 sync 0 duration 2000 opacity 0.1\n"
             "0 track 9 type 1 duration 100 insync opacity 0.2\n"
             "0 track 5 type 1 duration 100 insync opacity 0.3\n"
             "250 track 8 type 1 duration 5000 opacity 0.4\n"
             "2000 track 7 type 1 duration 5000 opacity 0.5\n");
    expectSeeksMatchPlay({1000, 1990, 2000, 2010, 2100, 3000}, 60);
}

// Drawing leaves textures bound from frame to frame, and a layer without a
// picture shows the one bound last: after a seek it is the one that the
// frames before would have left. Between 7 and 17 s nothing binds, so that
// what is bound there comes from frames a few checkpoints back; from 17 s a
// layer binds until its picture number falls below 0.
TEST(Seek, LeavesBoundTheTextureThatTheFramesBeforeLeft)
{
    openTestWindow();
    makeNamedTexture("a.jpg", 4, 4, kRed);
    makeNamedTexture("b.jpg", 4, 4, kGreen);
    makeNamedTexture("c.jpg", 4, 4, kBlue);
    loadShow("Default !sound !fullscreen\n"
             "Sync 7 0.2 8 0.3\n"
             "@sync\n"
             "0 track 7 type 1 duration 100 insync object b.jpg\n"
             "0 track 8 type 1 duration 100 insync object missing.jpg\n"
             "0 track 2 type 1 duration 1.0 object a.jpg\n"
             "0.5 track 1 type 1 duration 3.0 object missing.jpg\n"
             "1.5 track 3 type 0 duration 0.5 object missing.3ds\n"
             "2.5 track 4 type 1 sync 0 duration 1.5\n"
             "4.5 track 1 scene 1 duration 20.0\n"
             "5.0 track 2 type 1 duration 0.4 mask c.jpg object missing.jpg\n"
             "6.0 track 2 type 1 duration 1.0 object -3 to c.jpg\n"
             "8.0 track 2 type 1 duration 3.0 object missing.jpg\n"
             "11.0 track 2 type 1 duration 3.0 object missing.jpg\n"
             "14.0 track 2 type 1 duration 3.0 object missing.jpg\n"
             "17.0 track 3 type 1 duration 1.0 object b.jpg to -9\n"
             "19.0 track 5 type 1 duration 1.0 object a.jpg\n"
             "22.0 end\n");
    const auto bound = [] {
        GLint id = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
        return id;
    };
    std::vector<int32_t> times;
    for (int32_t t = 0; t < 22000; t += 97)
        times.push_back(t);
    for (const int fps : {60, 24}) {
        rewindShow();
        glBindTexture(GL_TEXTURE_2D, 0);
        std::map<int32_t, GLint> played;
        int64_t frame = 0;
        for (const int32_t time : times) {
            for (; gridTime(frame, fps) < time; ++frame)
                effect.DrawGLScene(gridTime(frame, fps));
            played[time] = bound();
        }
        std::vector<int32_t> order = times;
        order.insert(order.end(), times.rbegin(), times.rend());
        for (const int32_t time : order) {
            glBindTexture(GL_TEXTURE_2D, 999);
            seekShow(time, fps);
            EXPECT_EQ(bound(), played[time]) << "seek to " << time << " at " << fps << " fps";
        }
    }
}
