// The option section: start-up settings, sync tracks and where it ends.
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Loads short scripts and compares what the option section leaves in two globals, the start-up
// settings in einit and the sync tracks in script. One width and one height stand for both the
// mode and the screen pair, which must agree. Each case gets a closing "@sync" line; if an earlier
// "@sync" has already ended the section, that added line counts as a scene line instead. The
// expectations are the defaults plus the case's own options, so nothing may carry over from one
// load to the next.
struct Settings {
    bool windowed;
    bool sound;
    int32_t width;
    int32_t height;
};

constexpr Settings kDefaults{false, true, 640, 480};

using Entries = std::vector<std::pair<int32_t, int32_t>>;

// Turns each track into plain pairs of track number and duration that can be compared at once. A
// track without entries stays in the list as an empty one, as a bare "Sync" must give one track
// and not none.
std::vector<Entries> loadedTracks()
{
    std::vector<Entries> tracks;
    for (const SyncTrack& track : script.syncTracks) {
        Entries entries;
        for (const SYNC& entry : track)
            entries.emplace_back(entry.track, entry.duration);
        tracks.push_back(entries);
    }
    return tracks;
}

}  // namespace

TEST(Options, SettingsTracksAndTheEndOfTheSection)
{
    struct Case {
        const char* options;  // followed by a line "@sync"
        Settings settings;
        std::vector<Entries> tracks;
        std::size_t sceneLines;
    };
    // Values are read in pairs, so the 3 of "Sync 1 2 3" has no partner and is dropped. A value
    // counts as far as its digits go: "3y" gives 3, while "x" and "@sync" give 0. "@sync" as a
    // value of Default or Sync does not end the section, but after the unknown word "x" it does.
    // Of several sizes the last one wins, and 1280x1024 leaves the size as it was.
    const Case cases[] = {
        {"Default !fullscreen 1024x768", {true, true, 1024, 768}, {}, 0},
        {"Default !sound", {false, false, 640, 480}, {}, 0},
        {"Default 800x600 640x480", kDefaults, {}, 0},
        {"Default 800x600\nDefault 1024x768", {false, true, 1024, 768}, {}, 0},
        {"Default 1280x1024", kDefaults, {}, 0},
        {"Sync 2 1500 3 500", kDefaults, {{{2, 1500}, {3, 500}}}, 0},
        {"Sync 2 1.5 3 0.5", kDefaults, {{{2, 1500}, {3, 500}}}, 0},
        {"Sync", kDefaults, {{}}, 0},
        {"title Sync 1 2", kDefaults, {{{1, 2}}}, 0},
        {"Sync 1 2 \t ", kDefaults, {{{1, 2}}}, 0},
        {"Sync 1 2\nSync\nSync 3 4", kDefaults, {{{1, 2}}, {}, {{3, 4}}}, 0},
        {"Sync 1 2 3", kDefaults, {{{1, 2}}}, 0},
        {"Sync x 2 3y -4", kDefaults, {{{0, 2}, {3, -4}}}, 0},
        {"Default 640x480 @sync", kDefaults, {}, 0},
        {"Sync 1 @sync", kDefaults, {{{1, 0}}}, 0},
        {"x @sync Default !sound", kDefaults, {}, 1},
    };
    for (const Case& c : cases) {
        loadScript(std::string(c.options) + "\n@sync\n");
        const Settings& want = c.settings;
        EXPECT_EQ(einit.windowed, want.windowed) << c.options;
        EXPECT_EQ(einit.soundEnabled, want.sound) << c.options;
        EXPECT_EQ(einit.modeWidth, want.width) << c.options;
        EXPECT_EQ(einit.screenWidth, want.width) << c.options;
        EXPECT_EQ(einit.modeHeight, want.height) << c.options;
        EXPECT_EQ(einit.screenHeight, want.height) << c.options;
        EXPECT_EQ(loadedTracks(), c.tracks) << c.options;
        EXPECT_EQ(script.sceneLines.size(), c.sceneLines) << c.options;
    }
}

TEST(Options, SyncAloneOnTheFirstLineSetsNothing)
{
    // The section may be empty: the scene line behind "@sync" is still taken over.
    loadScript("@sync\n0 a\n");
    EXPECT_FALSE(einit.windowed);
    EXPECT_TRUE(einit.soundEnabled);
    EXPECT_TRUE(script.syncTracks.empty());
    EXPECT_EQ(linesOf(script.sceneLines), std::vector<std::string>{"0 a"});
}
