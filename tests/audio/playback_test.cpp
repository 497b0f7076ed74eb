// What CSound makes the music library do, and what reaches the audio device:
// caught with SDL's disk driver and compared with the decoder's own output.
#include "disk_capture.h"
#include "fixtures.h"
#include "gl_window.h"
#include "audio/musicdecode.h"
#include "platform/desktop/musiclib_probe.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "played_music.h"
#include "show_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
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

namespace {

// What SDL alone makes of the decoded music, handed to it from a plain
// callback in the music's own format: the same device buffer size as the
// player's, and as fast as the disk driver writes.
std::vector<int16_t> whatSdlPlays(const std::vector<int16_t>& pcm, MusicFormat format, size_t bytes)
{
    struct Source {
        const std::vector<int16_t>* pcm;
        size_t next = 0;
    } source{&pcm};
    DiskCapture capture(Pace::AsFastAsPossible);
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 2048;
    wanted.userdata = &source;
    wanted.callback = [](void* user, Uint8* stream, int length) {
        Source& from = *static_cast<Source*>(user);
        const size_t wantedSamples = static_cast<size_t>(length) / sizeof(int16_t);
        const size_t count = std::min(wantedSamples, from.pcm->size() - from.next);
        std::memset(stream, 0, static_cast<size_t>(length));
        std::memcpy(stream, from.pcm->data() + from.next, count * sizeof(int16_t));
        from.next += count;
    };
    EXPECT_EQ(SDL_OpenAudio(&wanted, nullptr), 0) << SDL_GetError();
    SDL_PauseAudio(0);
    EXPECT_TRUE(capture.waitForBytes(bytes, kWaitMs));
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return capture.samples();
}

// The stretch from the first sound to the last.
std::vector<int16_t> soundOf(const std::vector<int16_t>& samples)
{
    const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](int16_t s) { return s != 0; }).base();
    return first < last ? std::vector<int16_t>(first, last) : std::vector<int16_t>{};
}

}  // namespace

// SDL converts what the device does not take as it is (here 6000 Hz becomes
// 44100 Hz, and mono stereo): the device gets the whole decoded music as SDL
// alone converts it, at its converted length, then silence. Noise, the wrong
// rate or a part left out would not match.
TEST(MusicPlayback, MonoAndLowRateMusicIsHeardAsSdlConvertsIt)
{
    for (const char* file : {"vbr_xing.mp3", "mono6k.ogg"}) {
        SCOPED_TRACE(file);
        const std::string path = corpusPath(std::string("music/") + file);
        const std::vector<int16_t> decoded = decodeAll(path);
        const MusicFormat format = openMusic(path).decoder->format();
        // Past the music's end at 48 kHz stereo, the most any conversion makes.
        const size_t bytes = (decoded.size() * 48000 / format.rate / format.channels + 48000) * 2 * sizeof(int16_t);
        const std::vector<int16_t> converted = soundOf(whatSdlPlays(decoded, format, bytes));
        DiskCapture capture(Pace::AsFastAsPossible);
        playUntil(capture, path, bytes);
        expectPlayedExactlyThenSilent(capture.samples(), converted);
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
        einit.setDefaults();
        sound.init(path.c_str());
        EXPECT_EQ(sound.stream, nullptr);
        sound.play();
        EXPECT_FALSE(musiclibLive().deviceOpen);
        sound.exit();
        EXPECT_EQ(musiclibLive().systems, 0);
        EXPECT_EQ(capture.bytes(), 0u) << "the audio device was opened";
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
