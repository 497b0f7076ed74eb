// The real player with music in its data folder, heard through SDL's disk
// driver. Each show ends itself with the script's end keyword, which quits
// the way Escape does.
#include "disk_capture.h"
#include "fixtures.h"
#include "played_music.h"
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

std::string soundtrack()
{
    return std::string(VORMIX_SOURCE_DIR) + "/examples/data/soundtrack.xm";
}

PlayerResult play(const ShowFolder& show, const DiskCapture& capture, const std::vector<std::string>& args = {})
{
    PlayerOptions options;
    options.env = capture.environment();
    options.args = args;
    return runPlayer(show.path(), options);
}

}  // namespace

TEST(PlayerMusic, TheSoundtrackPlaysUntilTheShowEnds)
{
    ShowFolder show;
    show.script("Default !fullscreen\n@sync\n1.5 end\n");
    show.copyIn(soundtrack(), "soundtrack.xm");
    DiskCapture capture(Pace::RealTime);
    const PlayerResult result = play(show, capture);
    EXPECT_FALSE(result.timedOut) << "the player hung on its way out";
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(allSilent(capture.samples()));
    // Real-time pace: about as much music as show time, not the whole minute.
    EXPECT_LT(capture.bytes(), 10u * 4 * 48000);
}

// By the script's option or by --mute, which wins over a script with sound.
TEST(PlayerMusic, SoundSwitchedOffNeverOpensTheDevice)
{
    struct Case {
        const char* script;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"Default !fullscreen !sound\n@sync\n0.5 end\n", {}},
        {"Default !fullscreen\n@sync\n0.5 end\n", {"--mute"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ShowFolder show;
        show.script(c.script);
        show.copyIn(soundtrack(), "soundtrack.xm");
        DiskCapture capture(Pace::RealTime);
        const PlayerResult result = play(show, capture, c.args);
        EXPECT_EQ(result.status, 0) << result.stdErr;
        EXPECT_EQ(capture.bytes(), 0u);
    }
}

// The data folder is read in name order: b.mp3 comes after a.ogg and is what plays.
TEST(PlayerMusic, OnlyTheMusicFileThatSortsLastPlays)
{
    ShowFolder show;
    show.script("Default !fullscreen\n@sync\n2.5 end\n");
    show.write("a.ogg", encodeOggVorbis(tone(220.0, 2.0, 44100, 2), 44100, 2));
    const std::string last = corpusPath("music/sweep.mp3");  // one second long
    show.copyIn(last, "b.mp3");
    DiskCapture capture(Pace::RealTime);
    const PlayerResult result = play(show, capture);
    EXPECT_EQ(result.status, 0);
    expectPlayedExactlyThenSilent(capture.samples(), decodeAll(last));
}

// A user must know why the show is silent: one line names the file and the
// reason, and the show plays on without music.
TEST(PlayerMusic, MusicThatCannotBePlayedIsNamedAndTheShowGoesOnSilently)
{
    ShowFolder show;
    show.script("Default !fullscreen\n@sync\n0.5 end\n");
    show.write("x.ogg", "this is no music at all");
    DiskCapture capture(Pace::RealTime);
    const PlayerResult result = play(show, capture);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr,
              "vormix: data/x.ogg: cannot be played: not an Ogg Vorbis file; the show goes on without music\n");
    EXPECT_TRUE(allSilent(capture.samples()));
}

// Music that is no regular file would hold the player before its window
// opens: it is refused in one line like a picture, and the show plays on.
TEST(PlayerMusic, PipeOrDeviceAsMusicIsRefusedAndTheShowGoesOnSilently)
{
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"pipe.ogg", "vormix: data/pipe.ogg: cannot be played: cannot be opened: a named pipe, not a regular "
                     "file; the show goes on without music\n"},
        {"endless.it", "vormix: data/endless.it: cannot be played: cannot be opened: not a regular file; the "
                       "show goes on without music\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        show.script("Default !fullscreen\n@sync\n0.5 end\n");
        if (std::string(c.name) == "pipe.ogg") {
            ASSERT_EQ(mkfifo(show.dataPath(c.name).c_str(), 0644), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", show.dataPath(c.name));
        }
        DiskCapture capture(Pace::RealTime);
        const PlayerResult result = play(show, capture);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.stdErr, c.line);
    }
}

// No sound card: ALSA's many lines about the cards it looked for stay
// unprinted, and one line says why the show is silent.
TEST(PlayerMusic, NoSoundDeviceIsOneLineAndTheShowPlaysOn)
{
    ShowFolder show;
    show.script("Default !fullscreen\n@sync\n0.5 end\n");
    show.copyIn(soundtrack(), "b.xm");
    PlayerOptions options;
    options.env = {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:97"};
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr, "vormix: no sound device; the show plays without music\n");
}

// Only the file that would have played is worth a word.
TEST(PlayerMusic, AnEarlierFileThatCannotBePlayedIsNotReported)
{
    ShowFolder show;
    show.script("Default !fullscreen\n@sync\n0.5 end\n");
    show.write("a.ogg", "this is no music at all");
    show.copyIn(soundtrack(), "b.xm");
    DiskCapture capture(Pace::RealTime);
    const PlayerResult result = play(show, capture);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr.find("vormix:"), std::string::npos) << result.stdErr;
}
