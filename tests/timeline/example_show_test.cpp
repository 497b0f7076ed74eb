// The bundled example show, played by the real player from start to end. The
// SDL probe notes the centre of every frame shown and when it was shown.
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

struct Shown {
    int showMs;  // since the first frame, which is drawn at show time 0
    int r, g, b;

    int brightness() const { return r + g + b; }
};

std::vector<Shown> framesShown(const std::string& swapLog)
{
    std::vector<Shown> frames;
    std::istringstream log(readFile(swapLog));
    long long firstMs = -1;
    Shown frame{};
    for (long long ms = 0; log >> frame.r >> frame.g >> frame.b >> ms;) {
        if (firstMs < 0)
            firstMs = ms;
        frame.showMs = static_cast<int>(ms - firstMs);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Shown> between(const std::vector<Shown>& frames, int fromMs, int toMs)
{
    std::vector<Shown> inside;
    for (const Shown& frame : frames)
        if (frame.showMs >= fromMs && frame.showMs < toMs)
            inside.push_back(frame);
    return inside;
}

int meanBrightness(const std::vector<Shown>& frames)
{
    int sum = 0;
    for (const Shown& frame : frames)
        sum += frame.brightness();
    return frames.empty() ? 0 : sum / static_cast<int>(frames.size());
}

}  // namespace

// What the script makes of the centre: the tinted rings and the title fade
// out by 9 s; from 10 s to 18 s the beat changes the picture every quarter
// second; the last scene ends at 35.5 s, so the last frame before the end
// line at 36 s is black. A slow frame shows its time late, so each stretch
// keeps clear of the times where the picture changes.
TEST(ExampleShow, PlaysToItsEndLineShowingEachPartAtItsTime)
{
    ShowFolder show;
    for (const auto& entry : std::filesystem::directory_iterator(VORMIX_SOURCE_DIR "/examples/data"))
        show.copyIn(entry.path().string(), entry.path().filename().string());
    const std::string swapLog = show.path() + "/swaps.log";
    PlayerOptions options;
    options.timeoutMs = 90000;  // the show lasts 36 s
    options.env = {"SDL_AUDIODRIVER=dummy", "SWAP_PROBE_TICKS=1"};
    preloadSdlProbe(options, swapLog);
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr, "");

    const std::vector<Shown> frames = framesShown(swapLog);
    ASSERT_GE(frames.size(), 36u) << "hardly any frames were drawn";
    // Times count from the first frame's swap, late by however long that frame took.
    EXPECT_GE(frames.back().showMs, 30000) << "the show ended early";
    const std::vector<Shown> opening = between(frames, 500, 1500);
    const std::vector<Shown> fadedOut = between(frames, 7500, 8500);
    ASSERT_FALSE(opening.empty());
    ASSERT_FALSE(fadedOut.empty());
    EXPECT_GT(meanBrightness(opening), meanBrightness(fadedOut) + 60) << "the opening did not fade out";
    std::set<std::tuple<int, int, int>> beat;
    for (const Shown& frame : between(frames, 10500, 16500))
        beat.insert({frame.r, frame.g, frame.b});
    EXPECT_GE(beat.size(), 4u) << "the beat did not change the picture";
    const Shown& last = frames.back();
    EXPECT_EQ(last.brightness(), 0) << "the last frame, at " << last.showMs << " ms, is not black";
}
