// vormix --start: the player's first frame is the show at that time.
#include "jpeg_writer.h"
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

void writePicture(const ShowFolder& show, const std::string& name, std::vector<uint8_t> rgb)
{
    JpegPicture picture;
    picture.width = picture.height = 64;
    picture.paint = solid(std::move(rgb));
    show.write(name, jpegBytes(picture));
}

}  // namespace

// Red covers the centre until 3 s, green from 5 s (a batch that has to be
// parsed on the way) until the end at 5.4 s.
TEST(PlayerStart, FirstFrameIsTheShowAtTheStartTime)
{
    ShowFolder show;
    writePicture(show, "red.jpg", {255, 0, 0});
    writePicture(show, "green.jpg", {0, 255, 0});
    show.script("Default !fullscreen !sound\n@sync\n"
                "0 track 1 type 1 duration 3.0 object red.jpg center scale 4 4 1 blendFunc 1 0\n"
                "4.0 track 2 type 1 duration 10.0 object red.jpg center scale 4 4 1 blendFunc 1 0\n"
                "5.0 track 1 type 1 duration 10.0 object green.jpg center scale 4 4 1 blendFunc 1 0\n"
                "5.4 end\n");
    const std::string log = show.path() + "/swaps.log";
    PlayerOptions options;
    options.args = {"--start", "5"};
    preloadSdlProbe(options, log);
    const PlayerResult result = runPlayer(show.path(), options);

    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.stdErr;
    std::istringstream swaps(readFile(log));
    int frames = 0;
    for (int r, g, b; swaps >> r >> g >> b; ++frames)
        EXPECT_TRUE(r < 8 && g > 247 && b < 8) << "frame " << frames << " is not the show from 5 s: " << r << ' ' << g
                                              << ' ' << b;
    EXPECT_GE(frames, 1);
}
