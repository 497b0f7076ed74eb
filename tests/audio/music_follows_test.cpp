// The music follows the show when it is paused, moved and reopened: what
// reaches the audio device (SDL's disk driver) and the position CSound tells.
#include "disk_capture.h"
#include "audio/musicdecode.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "played_music.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kWaitMs = 20000;
constexpr size_t kMatchFrames = 2400;  // 50 ms at 48 kHz: no chance likeness
constexpr size_t kNowhere = static_cast<size_t>(-1);
// MP3 frames after a seek may differ by the last bit from playing through.
constexpr int kTolerance = 1;

struct Music {
    std::vector<int16_t> pcm;
    int channels = 0;
    int rate = 0;

    size_t frames() const { return pcm.size() / channels; }
    // Rounded up, as the library does, so that the frame's time is `ms` again.
    size_t frameAt(int ms) const { return (static_cast<size_t>(ms) * rate + 999) / 1000; }
    size_t bytesFor(int ms) const { return frameAt(ms) * channels * sizeof(int16_t); }
};

Music decodeMusic(const std::string& path)
{
    Music music;
    music.pcm = decodeAll(path);
    const MusicFormat format = openMusic(path).decoder->format();
    music.channels = format.channels;
    music.rate = format.rate;
    return music;
}

// The player's defaults, the music opened and played from startMs.
void startMusic(const std::string& path, int32_t startMs = 0)
{
    einit.setDefaults();
    sound.init(path.c_str());
    if (startMs > 0)
        sound.seek(startMs);
    sound.play();
}

void waitMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool near(int16_t a, int16_t b)
{
    return std::abs(a - b) <= kTolerance;
}

// How many frames from `at` in the capture are the music from `musicFrame` on.
size_t framesAlike(const std::vector<int16_t>& captured, size_t at, const Music& music, size_t musicFrame)
{
    const size_t c = static_cast<size_t>(music.channels);
    size_t frames = 0;
    while ((at + frames + 1) * c <= captured.size() && musicFrame + frames < music.frames()) {
        for (size_t i = 0; i < c; ++i) {
            if (!near(captured[(at + frames) * c + i], music.pcm[(musicFrame + frames) * c + i]))
                return frames;
        }
        ++frames;
    }
    return frames;
}

// The first frame at or after `from` in the capture where the music from `musicFrame` plays.
size_t findMusic(const std::vector<int16_t>& captured, size_t from, const Music& music, size_t musicFrame)
{
    const size_t wanted = std::min(kMatchFrames, music.frames() - musicFrame);
    for (size_t at = from; (at + wanted) * music.channels <= captured.size(); ++at) {
        if (framesAlike(captured, at, music, musicFrame) >= wanted)
            return at;
    }
    return kNowhere;
}

bool silentBetween(const std::vector<int16_t>& captured, size_t from, size_t to, int channels)
{
    return std::all_of(captured.begin() + static_cast<std::ptrdiff_t>(from * channels),
                       captured.begin() + static_cast<std::ptrdiff_t>(to * channels), [](int16_t s) { return s == 0; });
}

// What a capture of music played from its start and then moved to `resumeFrame` shows.
struct Seam {
    size_t start = 0;      // capture frame where the music's start was played
    size_t before = 0;     // frames of music played from the start before the move
    size_t resumeAt = 0;   // capture frame where the music from `resumeFrame` begins
};

// The music from its start, then (after nothing but silence) the music from
// `resumeFrame` to its end or the capture's, then silence.
Seam expectPlayedThenMoved(const std::vector<int16_t>& captured, const Music& music, size_t resumeFrame)
{
    Seam seam;
    seam.start = findMusic(captured, 0, music, 0);
    EXPECT_NE(seam.start, kNowhere) << "the music's start was not played";
    if (seam.start == kNowhere)
        return seam;
    seam.before = framesAlike(captured, seam.start, music, 0);
    // Silence in the music itself may match a little beyond the move.
    const size_t end = seam.start + seam.before;
    seam.resumeAt = findMusic(captured, end - std::min<size_t>(end, kMatchFrames), music, resumeFrame);
    EXPECT_NE(seam.resumeAt, kNowhere) << "the music from frame " << resumeFrame << " was not played";
    if (seam.resumeAt == kNowhere)
        return seam;
    EXPECT_TRUE(silentBetween(captured, std::min(end, seam.resumeAt), seam.resumeAt, music.channels));
    const size_t capturedFrames = captured.size() / music.channels;
    const size_t rest = std::min(music.frames() - resumeFrame, capturedFrames - seam.resumeAt);
    EXPECT_EQ(framesAlike(captured, seam.resumeAt, music, resumeFrame), rest) << "the music breaks off";
    EXPECT_TRUE(silentBetween(captured, seam.resumeAt + rest, capturedFrames, music.channels))
        << "sound after the music's end";
    return seam;
}

size_t framesOf(size_t bytes, const Music& music)
{
    return bytes / (sizeof(int16_t) * music.channels);
}

struct File {
    const char* name;
    int seekMs;  // inside the music, where it sounds
};
const File kFiles[] = {{"sweep.mp3", 700}, {"test.ogg", 600}, {"test.it", 3000}};

}  // namespace

// The move lands between two device buffers: the music from the start up to
// there, then the music from the time asked for, exactly.
TEST(MusicFollows, ASeekWhilePlayingGoesOnFromThatTime)
{
    for (const File& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = corpusPath(std::string("music/") + file.name);
        const Music music = decodeMusic(path);
        DiskCapture capture(Pace::RealTime);
        startMusic(path);
        ASSERT_TRUE(capture.waitForBytes(20000, kWaitMs));
        sound.seek(file.seekMs);
        const int32_t heardAfterSeek = sound.playedMs().value_or(-1);
        const size_t resume = music.frameAt(file.seekMs);
        ASSERT_TRUE(capture.waitForBytes(capture.bytes() + music.bytesFor(400), kWaitMs));
        sound.exit();
        EXPECT_GE(heardAfterSeek, file.seekMs) << "the position went back before the time asked for";
        const Seam seam = expectPlayedThenMoved(capture.samples(), music, resume);
        EXPECT_GT(seam.before, 0u);
    }
}

// Paused, the device gets silence and the position stands; resumed, the music
// goes on from the frame that was heard at the pause.
TEST(MusicFollows, PauseHoldsTheMusicAndResumeGoesOnFromTheFrameHeard)
{
    for (const File& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = corpusPath(std::string("music/") + file.name);
        const Music music = decodeMusic(path);
        DiskCapture capture(Pace::RealTime);
        startMusic(path);
        ASSERT_TRUE(capture.waitForBytes(40000, kWaitMs));
        sound.setPaused(true);
        unsigned int heardFrame = 0;
        ASSERT_EQ(FMOD_Channel_GetPosition(sound.channel, &heardFrame, FMOD_TIMEUNIT_PCM), FMOD_OK);
        const int32_t heardMs = sound.playedMs().value_or(-1);
        const size_t bytesAtPause = capture.bytes();
        waitMs(300);
        EXPECT_EQ(sound.playedMs().value_or(-2), heardMs) << "the position moved while paused";
        EXPECT_GT(capture.bytes(), bytesAtPause) << "the device stopped";
        sound.setPaused(false);
        ASSERT_TRUE(capture.waitForBytes(capture.bytes() + music.bytesFor(400), kWaitMs));
        sound.exit();

        const std::vector<int16_t> captured = capture.samples();
        const Seam seam = expectPlayedThenMoved(captured, music, heardFrame);
        EXPECT_GE(seam.before, heardFrame) << "what was heard before the pause was not played";
        // A device buffer or two may play out after the pause; then silence for its length.
        EXPECT_GE(seam.resumeAt - (seam.start + seam.before), music.frameAt(150)) << "no silence while paused";
        EXPECT_LE(seam.start + seam.before, framesOf(bytesAtPause, music) + 2 * 4096);
    }
}

// Past the end there is silence while the position keeps counting; a seek
// back plays the music again. Asked before play, the seek is where the music starts.
TEST(MusicFollows, PastTheEndIsSilentAndASeekBackPlaysAgain)
{
    const std::string path = corpusPath("music/test.ogg");
    const Music music = decodeMusic(path);
    DiskCapture capture(Pace::RealTime);
    startMusic(path, 5000);
    ASSERT_TRUE(capture.waitForBytes(music.bytesFor(300), kWaitMs));
    EXPECT_TRUE(allSilent(capture.samples()));
    EXPECT_GE(sound.playedMs().value_or(-1), 5000);
    const size_t bytesBeforeBack = capture.bytes();
    sound.seek(400);
    ASSERT_TRUE(capture.waitForBytes(bytesBeforeBack + music.bytesFor(800), kWaitMs));
    sound.exit();
    const std::vector<int16_t> captured = capture.samples();
    const size_t back = findMusic(captured, 0, music, music.frameAt(400));
    ASSERT_NE(back, kNowhere);
    EXPECT_TRUE(silentBetween(captured, 0, back, music.channels));
    EXPECT_EQ(framesAlike(captured, back, music, music.frameAt(400)), music.frames() - music.frameAt(400));
}

// A reopened file plays from the position heard before, paused as before.
TEST(MusicFollows, ReopenKeepsThePositionAndThePause)
{
    ShowFolder show;
    show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    const std::string path = show.dataPath("music.ogg");
    DiskCapture capture(Pace::RealTime);
    startMusic(path, 300);
    ASSERT_TRUE(capture.waitForBytes(40000, kWaitMs));
    sound.setPaused(true);
    const int32_t heardMs = sound.playedMs().value_or(-1);
    ASSERT_GE(heardMs, 300);

    show.copyIn(corpusPath("music/sweep.mp3"), "music.ogg");
    sound.reopen(path.c_str());
    EXPECT_EQ(sound.playedMs().value_or(-2), heardMs);
    waitMs(300);
    EXPECT_EQ(sound.playedMs().value_or(-2), heardMs) << "the reopened music does not stay paused";
    const Music changed = decodeMusic(path);
    const size_t resume = changed.frameAt(heardMs);
    sound.setPaused(false);
    ASSERT_TRUE(capture.waitForBytes(capture.bytes() + changed.bytesFor(300), kWaitMs));
    sound.exit();
    const std::vector<int16_t> captured = capture.samples();
    const size_t at = findMusic(captured, 0, changed, resume);
    ASSERT_NE(at, kNowhere) << "the changed music does not go on from " << heardMs << " ms";
    EXPECT_GE(framesAlike(captured, at, changed, resume), changed.frameAt(200));
}

// With sound off every call is harmless and tells no position; so without music.
TEST(MusicFollows, WithoutMusicTheControlsDoNothing)
{
    for (const bool soundEnabled : {false, true}) {
        SCOPED_TRACE(soundEnabled);
        DiskCapture capture(Pace::RealTime);
        einit.setDefaults();
        einit.soundEnabled = soundEnabled;
        if (!soundEnabled)
            sound.init(corpusPath("music/test.ogg").c_str());
        sound.play();
        sound.seek(1000);
        sound.setPaused(true);
        sound.setPaused(false);
        EXPECT_EQ(sound.playedMs(), std::nullopt);
        sound.exit();
        EXPECT_EQ(capture.bytes(), 0u) << "the audio device was opened";
    }
    einit.setDefaults();
    einit.soundEnabled = false;
    sound.reopen(corpusPath("music/test.ogg").c_str());
    EXPECT_EQ(sound.system, nullptr);
}

// Music whose file is gone stops; music that comes back plays from the show's
// time.
TEST(MusicFollows, ClosedMusicIsSilentAndAReopenStartsAtTheSeek)
{
    ShowFolder show;
    show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    const std::string path = show.dataPath("music.ogg");
    const Music music = decodeMusic(path);
    DiskCapture capture(Pace::RealTime);
    startMusic(path);
    ASSERT_TRUE(capture.waitForBytes(music.bytesFor(100), kWaitMs));
    sound.close();
    EXPECT_EQ(sound.playedMs(), std::nullopt);
    const size_t closedAt = capture.bytes();
    waitMs(300);
    EXPECT_EQ(capture.bytes(), closedAt) << "closed music still reaches the device";

    sound.seek(600);
    sound.reopen(path.c_str());
    // The device opened again writes its file afresh.
    ASSERT_TRUE(capture.waitForBytes(music.bytesFor(300), kWaitMs));
    sound.exit();
    const std::vector<int16_t> captured = capture.samples();
    const size_t at = findMusic(captured, 0, music, music.frameAt(600));
    ASSERT_NE(at, kNowhere) << "the music that came back does not start at the seek";
    EXPECT_TRUE(silentBetween(captured, 0, at, music.channels));
}

// An author mends the music while the show runs: it plays from the show's time.
TEST(MusicFollows, ReopenPlaysMusicThatCouldNotBePlayedBefore)
{
    ShowFolder show;
    show.write("music.ogg", "not music yet");
    const std::string path = show.dataPath("music.ogg");
    DiskCapture capture(Pace::AsFastAsPossible);
    startMusic(path);
    EXPECT_EQ(sound.playedMs(), std::nullopt);
    sound.seek(250);

    show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    sound.reopen(path.c_str());
    const Music music = decodeMusic(path);
    ASSERT_TRUE(capture.waitForBytes(music.bytesFor(1000), kWaitMs));
    sound.exit();
    const std::vector<int16_t> captured = capture.samples();
    const size_t at = findMusic(captured, 0, music, music.frameAt(250));
    ASSERT_NE(at, kNowhere);
    EXPECT_TRUE(silentBetween(captured, 0, at, music.channels));
}
