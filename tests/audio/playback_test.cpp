// What CSound makes the music library do, and what reaches the audio device:
// caught with SDL's disk driver and compared with the decoder's own output.
#include "disk_capture.h"
#include "fixtures.h"
#include "gl_window.h"
#include "musiclib_probe.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "played_music.h"
#include "show_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kWaitMs = 20000;
const std::vector<std::string> kNoCalls;

// Plays the file through CSound until the device has written `bytes`, then exits.
void playUntil(const DiskCapture& capture, const std::string& path, size_t bytes)
{
    einit.setDefaults();
    sound.init(path.c_str());
    sound.play();
    EXPECT_TRUE(capture.waitForBytes(bytes, kWaitMs)) << "the device stopped writing";
    sound.exit();
}

struct Fixture {
    const char* name;
    std::string bytes;
};

}  // namespace

// Every format plays as its decoder gives it, then stays silent for good.
TEST(MusicPlayback, EachFormatPlaysAsDecodedThenStaysSilent)
{
    const Fixture fixtures[] = {
        {"sweep.mp3", readFile(corpusPath("music/sweep.mp3"))},
        {"test.ogg", readFile(corpusPath("music/test.ogg"))},
        {"tone.ogg", encodeOggVorbis(tone(330.0, 0.5, 48000, 2), 48000, 2)},
        {"tone.mp3", encodeMp3(tone(330.0, 0.5, 44100, 2), 44100, 2)},
        {"test.xm", readFile(corpusPath("music/test.xm"))},
        {"short.xm", shortModule()},
        {"test.it", readFile(corpusPath("music/test.it"))},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        ShowFolder show;
        show.write(fixture.name, fixture.bytes);
        const std::string path = show.dataPath(fixture.name);
        const std::vector<int16_t> decoded = decodeAll(path);
        DiskCapture capture(Pace::AsFastAsPossible);
        // Half a second of the device's own output beyond the music's end.
        playUntil(capture, path, (decoded.size() + 48000) * sizeof(int16_t) * 2);
        expectPlayedExactlyThenSilent(capture.samples(), decoded);
    }
}

// SDL converts what the device does not take as it is.
TEST(MusicPlayback, MonoAndLowRateMusicIsHeard)
{
    for (const char* file : {"vbr_xing.mp3", "mono6k.ogg"}) {
        SCOPED_TRACE(file);
        DiskCapture capture(Pace::AsFastAsPossible);
        playUntil(capture, corpusPath(std::string("music/") + file), 400000);
        const std::vector<int16_t> captured = capture.samples();
        EXPECT_FALSE(allSilent(captured));
    }
}

TEST(MusicPlayback, CallsFollowInitPlayExit)
{
    DiskCapture capture(Pace::RealTime);
    einit.setDefaults();
    sound.init(corpusPath("music/test.ogg").c_str());
    EXPECT_NE(sound.system, nullptr);
    EXPECT_NE(sound.stream, nullptr);
    EXPECT_EQ(sound.channel, nullptr);
    sound.play();
    EXPECT_NE(sound.channel, nullptr);
    EXPECT_TRUE(musiclibLive().deviceOpen);
    sound.exit();
    const std::vector<std::string> expected = {"System_Create",    "System_Init",   "System_CreateSound",
                                               "System_PlaySound", "Sound_Release", "System_Close",
                                               "System_Release"};
    EXPECT_EQ(musiclibCalls(), expected);
    EXPECT_EQ(musiclibLive().systems, 0);
    EXPECT_EQ(musiclibLive().sounds, 0);
    EXPECT_FALSE(musiclibLive().deviceOpen);
}

TEST(MusicPlayback, SoundSwitchedOffMakesNoLibraryCall)
{
    DiskCapture capture(Pace::RealTime);
    einit.setDefaults();
    einit.soundEnabled = false;
    sound.init(corpusPath("music/test.ogg").c_str());
    sound.init(corpusPath("music/test.xm").c_str());
    sound.play();
    sound.exit();
    EXPECT_EQ(musiclibCalls(), kNoCalls);
    EXPECT_EQ(sound.system, nullptr);
    EXPECT_EQ(sound.stream, nullptr);
    EXPECT_EQ(capture.bytes(), 0u) << "the audio device was opened";
}

TEST(MusicPlayback, WithoutMusicPlayAndExitMakeNoCall)
{
    einit.setDefaults();
    sound.play();
    sound.exit();
    EXPECT_EQ(musiclibCalls(), kNoCalls);
}

// The system is made and released; the stream never was, so nothing plays.
TEST(MusicPlayback, UndecodableMusicLeavesTheShowSilent)
{
    ShowFolder show;
    show.write("notes.ogg", "not music");
    for (const std::string& path : {corpusPath("music/zero_samples.xm"), corpusPath("music/trunc_header.it"),
                                    show.dataPath("notes.ogg"), show.dataPath("missing.mp3")}) {
        SCOPED_TRACE(path);
        DiskCapture capture(Pace::RealTime);
        const size_t callsBefore = musiclibCalls().size();
        einit.setDefaults();
        sound.init(path.c_str());
        EXPECT_EQ(sound.stream, nullptr);
        sound.play();
        sound.exit();
        const std::vector<std::string> calls(musiclibCalls().begin() + static_cast<std::ptrdiff_t>(callsBefore),
                                             musiclibCalls().end());
        const std::vector<std::string> expected = {"System_Create", "System_Init", "System_CreateSound",
                                                   "System_Close", "System_Release"};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(musiclibLive().systems, 0);
    }
}

// The scan hands over music files in name order; only the last one plays.
TEST(MusicPlayback, LaterInitReleasesTheEarlierAndOnlyItPlays)
{
    ShowFolder show;
    show.write("a.ogg", encodeOggVorbis(tone(220.0, 2.0, 44100, 2), 44100, 2));
    const std::string last = corpusPath("music/sweep.mp3");
    const std::vector<int16_t> decoded = decodeAll(last);
    DiskCapture capture(Pace::AsFastAsPossible);
    einit.setDefaults();
    sound.init(show.dataPath("a.ogg").c_str());
    sound.init(last.c_str());
    EXPECT_EQ(musiclibLive().systems, 1);
    EXPECT_EQ(musiclibLive().sounds, 1);
    sound.play();
    EXPECT_TRUE(capture.waitForBytes((decoded.size() + 44100) * sizeof(int16_t), kWaitMs));
    sound.exit();
    expectPlayedExactlyThenSilent(capture.samples(), decoded);
    EXPECT_EQ(musiclibLive().systems, 0);
}

// What CMain::quit relies on: after exit the device is closed while the window is still open.
TEST(MusicPlayback, ExitStopsTheMusicBeforeTheWindowCloses)
{
    DiskCapture capture(Pace::RealTime);
    openTestWindow();
    sound.init((std::string(VORMIX_SOURCE_DIR) + "/examples/data/soundtrack.xm").c_str());
    sound.play();
    ASSERT_TRUE(capture.waitForBytes(48000, kWaitMs));
    sound.exit();
    EXPECT_FALSE(musiclibLive().deviceOpen);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    EXPECT_NE(SDL_GetVideoSurface(), nullptr);
    const size_t bytesAtExit = capture.bytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(capture.bytes(), bytesAtExit) << "the device went on playing";
    const std::vector<int16_t> captured = capture.samples();
    EXPECT_FALSE(allSilent(captured));
    SDL_Quit();
}

// No device at all: every call returns, the show goes on in silence.
TEST(MusicPlayback, NoAudioDeviceLeavesTheShowSilent)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    einit.setDefaults();
    sound.init(corpusPath("music/test.ogg").c_str());
    sound.play();
    EXPECT_FALSE(musiclibLive().deviceOpen);
    sound.exit();
    EXPECT_EQ(musiclibLive().systems, 0);
    EXPECT_EQ(musiclibLive().sounds, 0);
}
