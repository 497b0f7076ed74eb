// The script's "end" line ends the real player, in the middle of its frame.
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(End, EndsThePlayerWithStatusZeroBeforeThatFrameIsShown)
{
    ShowFolder show;
    show.copyIn(corpusPath("jpeg/testorig.jpg"), "red.jpg");
    // The picture would cover the centre of the frame that reads the end line.
    show.script("Default !fullscreen !sound\n"
                "@sync\n"
                "0.5 track 1 type 1 duration 1000 object red.jpg center scale 4 4 1\n"
                "0.5 end\n");
    const std::string log = show.path() + "/swaps.log";
    const std::string quitLog = show.path() + "/quit.log";
    PlayerOptions options;
    preloadSdlProbe(options, log, quitLog);
    const PlayerResult result = runPlayer(show.path(), options);

    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr, "");
    EXPECT_EQ(readFile(quitLog), "SDL_Quit\n") << "the end leaves through the one teardown";
    std::istringstream swaps(readFile(log));
    int frames = 0;
    for (std::string line; std::getline(swaps, line); ++frames)
        EXPECT_EQ(line, "0 0 0") << "frame " << frames << " shows the picture";
    // How many frames fit in half a second depends on the machine's load; the
    // one at show time 0 is always shown.
    EXPECT_GE(frames, 1) << "the show started before its end line";
}
