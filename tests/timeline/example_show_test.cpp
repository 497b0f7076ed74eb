// The bundled example show, played by the real player from start to end.
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ExampleShow, PlaysToItsEndLineWithStatusZero)
{
    ShowFolder show;
    for (const auto& entry : std::filesystem::directory_iterator(VORMIX_SOURCE_DIR "/examples/data"))
        show.copyIn(entry.path().string(), entry.path().filename().string());
    PlayerOptions options;
    options.timeoutMs = 90000;  // the show lasts 36 s
    options.env = {"SDL_AUDIODRIVER=dummy"};
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr, "");
}
