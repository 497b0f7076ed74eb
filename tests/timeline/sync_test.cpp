// Sync scenes stepping through their sync tracks on the timed grid.
#include "script/scriptstore.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kSyncTrackLine = 1;  // the sync scene's own track

// Full-screen layer templates, each in its own colour, replacing what is below.
CScene layerTemplate(int32_t track, Rgba color)
{
    CScene s = imageLayer(makeTexture(8, 8, color), 640, 480);
    s.track = track;
    // Scenes with insync set only lend their definitions and are not drawn themselves: once the
    // sync scene has ended, the tests read a black pixel although both templates are still listed.
    s.insync = true;
    s.blendSrc = GL_ONE;
    s.blendDst = GL_ZERO;
    return s;
}

// A sync scene as the parser makes it: not yet started, alive until `end`.
CScene syncScene(int32_t syncTrack, int32_t start, int32_t end, Rgba ownColor = kBlue)
{
    CScene s = layerTemplate(kSyncTrackLine, ownColor);
    // layerTemplate turned this on; left on, the sync scene would count as a template and not
    // show.
    s.insync = false;
    s.sync = true;
    s.syncTrack = syncTrack;
    // No entry taken yet, so the first step lands on entry 0.
    s.syncIndex = -1;
    s.startTime = start;
    // Each step overwrites endTime with its own end, so syncEndTime is what holds the end of the
    // scene's whole life.
    s.endTime = s.syncEndTime = end;
    return s;
}

struct Expected {
    int32_t now;
    int32_t track;  // what the sync scene copied last
    int32_t startTime, endTime;
    Rgba shown;
};

// The sync scene must be the last one pushed, because back() is what gets checked. Frames must
// come in rising time, since each one steps on from the state the one before it left.
void playFrames(const std::vector<Expected>& frames)
{
    for (const Expected& f : frames) {
        drawFrameAt(f.now);
        const CScene& s = script.scenes.back();
        EXPECT_EQ(s.track, f.track) << "frame at " << f.now;
        EXPECT_EQ(s.startTime, f.startTime) << "frame at " << f.now;
        EXPECT_EQ(s.endTime, f.endTime) << "frame at " << f.now;
        EXPECT_TRUE(sameColor(readPixel(320, 240), f.shown)) << "frame at " << f.now;
    }
}

class Sync : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestWindow(640, 480);
        script.scenes = {layerTemplate(6, kGreen), layerTemplate(5, kRed)};
        script.syncTracks.clear();
    }
};

}  // namespace

TEST_F(Sync, StepsEndOnTheGridEvenWhenFramesAreLate)
{
    script.syncTracks = {{{5, 1000}, {6, 500}}};
    script.scenes.push_back(syncScene(0, 2000, 6000));
    // A step's end is counted from the previous step's end, not from the frame that starts it: the
    // frame at 3040 gets 3000 + 500 = 3500, not 3540, so lateness never adds up.
    playFrames({
        {2000, 5, 2000, 3000, kRed},
        {2999, 5, 2000, 3000, kRed},
        {3040, 6, 3040, 3500, kGreen},  // 40 ms late: this step is shorter
        {3500, 5, 3500, 4500, kRed},
        {4600, 6, 4600, 5000, kGreen},
        {5000, 5, 5000, 6000, kRed},
    });
    drawFrameAt(6000);
    EXPECT_EQ(script.scenes.size(), 2u) << "the sync scene ends, its templates stay";
    EXPECT_TRUE(sameColor(readPixel(320, 240), kBlack));
}

TEST_F(Sync, EntryWithoutAMatchingSceneIsSkippedWithoutItsDuration)
{
    script.syncTracks = {{{5, 1000}, {7, 300}, {6, 500}}};
    script.scenes.push_back(syncScene(0, 2000, 9000));
    // The frame at 3000 uses up the track 7 entry but changes nothing in the scene. Its 300 ms are
    // not added either: the next step ends at 3000 + 500 = 3500.
    playFrames({
        {2000, 5, 2000, 3000, kRed},
        {3000, 5, 2000, 3000, kRed},   // track 7: nothing to copy
        {3001, 6, 3001, 3500, kGreen},
        {3500, 5, 3500, 4500, kRed},   // the track repeats from its first entry
    });
}

TEST_F(Sync, WithoutAUsableTrackTheSceneKeepsItsOwnDefinitions)
{
    struct Case {
        const char* name;
        std::vector<SyncTrack> tracks;
        int32_t syncTrack;
    };
    // In the last case the second entry has a template, yet it is not taken by 4999: nothing was
    // copied at 2000, so endTime is still 5000 and no further step is due.
    const Case cases[] = {
        {"no such track", {{{5, 1000}}}, 3},
        {"negative track number", {{{5, 1000}}}, -1},
        {"a track with no entries", {{}}, 0},
        {"no scene carries the first entry's track", {{{7, 1000}, {5, 1000}}}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        script.syncTracks = c.tracks;
        script.scenes.push_back(syncScene(c.syncTrack, 2000, 5000));
        playFrames({
            {2000, kSyncTrackLine, 2000, 5000, kBlue},
            {4999, kSyncTrackLine, 2000, 5000, kBlue},
        });
        drawFrameAt(5000);
        EXPECT_EQ(script.scenes.size(), 2u) << c.name;
    }
}

TEST_F(Sync, CopiedTemplateIsDrawnAtTheSyncScenesOwnSize)
{
    CScene wide = layerTemplate(5, kRed);
    wide.width = 256;
    wide.height = 128;
    wide.center = true;
    script.scenes = {wide};
    script.syncTracks = {{{5, 1000}}};
    CScene s = syncScene(0, 0, 5000);
    s.width = s.height = 64;
    script.scenes.push_back(s);
    drawFrameAt(0);
    // 64 pixels centred in 640 by 480 cover x 288 to 351 and y 208 to 271. At the template's 256
    // by 128, the two outside points below would be red as well.
    EXPECT_TRUE(sameColor(readPixel(288, 208), kRed));
    EXPECT_TRUE(sameColor(readPixel(351, 271), kRed));
    EXPECT_TRUE(sameColor(readPixel(287, 208), kBlack));
    EXPECT_TRUE(sameColor(readPixel(352, 271), kBlack));
}

TEST_F(Sync, SceneThatFindsItselfRestartsTheStep)
{
    // After the first copy the sync scene carries track 5 too, but the
    // template comes first in the list.
    script.scenes = {layerTemplate(5, kRed)};
    // Both entries name the sync scene's own track, which no template carries, so it copies
    // itself: the colour stays blue and only the times move on.
    script.syncTracks = {{{1, 1000}, {1, 500}}};
    script.scenes.push_back(syncScene(0, 0, 5000, kBlue));
    playFrames({
        {0, kSyncTrackLine, 0, 1000, kBlue},
        {1000, kSyncTrackLine, 1000, 1500, kBlue},
        {1600, kSyncTrackLine, 1600, 2500, kBlue},
    });
}

TEST_F(Sync, StepOfNoLengthShowsItsEndValues)
{
    CScene fading = layerTemplate(5, kWhite);
    // With GL_ONE the opacity would not affect the colour; with GL_SRC_ALPHA over GL_ZERO, the
    // starting opacity of 0 would show black, so white proves that opacityTo was used.
    fading.blendSrc = GL_SRC_ALPHA;
    fading.hasOpacity = fading.opacityHasTo = true;
    fading.opacityFrom = 0.0f;
    fading.opacityTo = 1.0f;
    script.scenes = {fading};
    script.syncTracks = {{{5, 0}}};
    script.scenes.push_back(syncScene(0, 0, 5000));
    playFrames({{100, 5, 100, 100, kWhite}});
}
