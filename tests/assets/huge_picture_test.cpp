// A picture that declares a huge size in a few bytes: the real player shows
// it within a bounded amount of memory.
#include "jpeg_writer.h"
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The sanitizers' shadow memory and quarantine make a resident size bound
// meaningless there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeaningful = false;
#else
constexpr bool kMemoryIsMeaningful = true;
#endif

constexpr long kPlayerPeakKb = 400 * 1024;

}  // namespace

TEST(HugePicture, PlaysScaledWithinBoundedMemory)
{
    ShowFolder show;
    show.script("Default !fullscreen !sound\n@sync\n0 track 1 type 1 duration 500 object huge.jpg\n0.2 end\n");
    const std::string small = jpegBytes({16, 16, JCS_RGB, JCS_UNKNOWN, true, false, solid({0, 200, 0})});
    show.write("huge.jpg", declaringSize(small, 30000, 30000));
    PlayerOptions options;
    options.timeoutMs = 60000;
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr.rfind("vormix: data/huge.jpg: ", 0), 0u) << "the data is cut short: " << result.stdErr;
    EXPECT_EQ(std::count(result.stdErr.begin(), result.stdErr.end(), '\n'), 1) << result.stdErr;
    if (kMemoryIsMeaningful) {
        EXPECT_LT(result.peakMemoryKb, kPlayerPeakKb);
    }
    RecordProperty("peakMemoryKb", std::to_string(result.peakMemoryKb));
}
