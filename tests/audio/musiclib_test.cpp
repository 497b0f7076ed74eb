// The music library's calls used out of the usual order or with wrong
// handles: refused with an error, never a crash.
#include "disk_capture.h"
#include "platform/musiclib.h"
#include "platform/desktop/musiclib_probe.h"
#include "show_folder.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr FMOD_MODE kStream = FMOD_SOFTWARE | FMOD_CREATESTREAM;
constexpr FMOD_MODE kLoopNormal = 0x2;  // a mode bit the library does not support

// The caller owns the system and must release it. The checks are EXPECT because GoogleTest's
// ASSERT cannot be used in a function that returns a value. The 1 passed to Init is the number of
// channels.
FMOD_SYSTEM* initialisedSystem()
{
    FMOD_SYSTEM* system = nullptr;
    EXPECT_EQ(FMOD_System_Create(&system), FMOD_OK);
    EXPECT_EQ(FMOD_System_Init(system, 1, 0, nullptr), FMOD_OK);
    return system;
}

// Orders 0 and 2 play pattern 0, order 1 pattern 1, 16 rows each; pattern 1
// sets speed 3 on its first row, so from there a row lasts 0.06 s, not 0.12.
std::string tempoChangeModule()
{
    xm::Instrument tone;
    // 64 steps of 0.1 radian make 6.4, just over one sine period of 6.28, so looping the whole
    // sample holds a nearly smooth tone.
    tone.sample.data.resize(64);
    for (size_t i = 0; i < tone.sample.data.size(); ++i)
        tone.sample.data[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    tone.sample.loopLength = 64;
    xm::Module module;
    module.channels = 2;
    module.instruments = {tone};
    module.patterns = {xm::Pattern(16, 2), xm::Pattern(16, 2)};
    // Pattern 0 sets no speed, so its second turn, as order 2, still runs at the speed 3 left by
    // pattern 1.
    module.order = {0, 1, 0};
    module.cell(0, 0, 0) = {xm::note(4, 0), 1};
    module.cell(1, 0, 0) = {0, 0, 0, 0x0F, 3};  // Fxx below 0x20 sets the speed
    return xm::write(module);
}

}  // namespace

// The row at a time follows the tempo and speed: at speed S and tempo T a
// row lasts S * 2.5 / T seconds.
TEST(MusicLibrary, AModulesOrderAndRowAtATime)
{
    ShowFolder folder;
    const std::string path = folder.path() + "/tempo.xm";
    writeFile(path, tempoChangeModule());
    FMOD_SYSTEM* system = initialisedSystem();
    FMOD_SOUND* sound = nullptr;
    ASSERT_EQ(FMOD_System_CreateSound(system, path.c_str(), kStream, nullptr, &sound), FMOD_OK);
    struct Case {
        unsigned int ms;
        int order;
        int row;
    };
    // Order 0 takes 16 * 120 = 1920 ms, order 1 then 16 * 60 = 960 ms and ends at 2880, order 2
    // likewise at 3840. Most times lie 10 ms to one side of a row's edge: 1910 is still row 15 of
    // order 0, 1930 is row 0 of order 1, and 1990 is past 1980, where row 1 starts.
    const Case cases[] = {
        {0, 0, 0}, {2, 0, 0}, {130, 0, 1}, {1910, 0, 15}, {1930, 1, 0}, {1990, 1, 1}, {2870, 1, 15}, {2890, 2, 0}, {3830, 2, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // No case expects -1, so a call that returned FMOD_OK without writing its results would
        // fail here.
        int order = -1, row = -1;
        ASSERT_EQ(FMOD_Sound_GetModuleRow(sound, c.ms, &order, &row), FMOD_OK);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(row, c.row);
    }
    int order = -1, row = -1;
    EXPECT_EQ(FMOD_Sound_GetModuleRow(sound, 3850, &order, &row), FMOD_ERR_INVALID_PARAM) << "past the song's end";
    FMOD_SOUND* ogg = nullptr;
    ASSERT_EQ(FMOD_System_CreateSound(system, corpusPath("music/test.ogg").c_str(), kStream, nullptr, &ogg), FMOD_OK);
    EXPECT_EQ(FMOD_Sound_GetModuleRow(ogg, 0, &order, &row), FMOD_ERR_INVALID_PARAM) << "no module";
    FMOD_System_Release(system);
}

TEST(MusicLibrary, WrongUseIsRefused)
{
    DiskCapture capture(Pace::RealTime);
    const std::string music = corpusPath("music/test.ogg");
    FMOD_SOUND* sound = nullptr;

    EXPECT_EQ(FMOD_System_Create(nullptr), FMOD_ERR_INVALID_PARAM);
    FMOD_SYSTEM* fresh = nullptr;
    FMOD_System_Create(&fresh);
    // Zero channels are refused and the system stays uninitialised, which is why the next call
    // fails although its file and mode are good.
    EXPECT_EQ(FMOD_System_Init(fresh, 0, 0, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_CreateSound(fresh, music.c_str(), kStream, nullptr, &sound), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(FMOD_System_Release(fresh), FMOD_OK);
    // The variable still holds the old handle, so the library has to tell a released system from a
    // live one.
    EXPECT_EQ(FMOD_System_Release(fresh), FMOD_ERR_INVALID_PARAM) << "released twice";

    FMOD_SYSTEM* system = initialisedSystem();
    // Each of these three calls spoils one argument of the good call that follows them. A missing
    // file gives FMOD_ERR_FILE, one that opens but cannot be decoded FMOD_ERR_FORMAT, and the
    // sound must still be null after all three.
    EXPECT_EQ(FMOD_System_CreateSound(system, music.c_str(), kStream | kLoopNormal, nullptr, &sound),
              FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_CreateSound(system, "no/such/file.ogg", kStream, nullptr, &sound), FMOD_ERR_FILE);
    EXPECT_EQ(FMOD_System_CreateSound(system, corpusPath("music/zero_samples.xm").c_str(), kStream, nullptr, &sound),
              FMOD_ERR_FORMAT);
    EXPECT_EQ(sound, nullptr);

    ASSERT_EQ(FMOD_System_CreateSound(system, music.c_str(), kStream, nullptr, &sound), FMOD_OK);
    FMOD_SYSTEM* other = initialisedSystem();
    FMOD_CHANNEL* channel = nullptr;
    EXPECT_EQ(FMOD_System_PlaySound(other, FMOD_CHANNEL_FREE, sound, 0, &channel), FMOD_ERR_INVALID_PARAM)
        << "a sound plays only on its own system";
    EXPECT_EQ(FMOD_System_PlaySound(system, 1, sound, 0, &channel), FMOD_ERR_INVALID_PARAM) << "there is one channel";
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(FMOD_Sound_Release(sound), FMOD_OK);
    EXPECT_EQ(FMOD_Sound_Release(sound), FMOD_ERR_INVALID_PARAM) << "released twice";
    EXPECT_EQ(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, sound, 0, &channel), FMOD_ERR_INVALID_PARAM);

    EXPECT_EQ(FMOD_System_Close(system), FMOD_OK);
    // Close leaves the handle valid but uninitialised, hence a different error from that of a
    // second release; the system must still be released afterwards.
    EXPECT_EQ(FMOD_System_Close(system), FMOD_ERR_UNINITIALIZED) << "closed twice";
    FMOD_System_Release(system);
    FMOD_System_Release(other);
    EXPECT_EQ(musiclibLive().systems, 0);
}

// Releasing a system frees whatever is still open on it, even while it plays.
TEST(MusicLibrary, ReleasingASystemFreesItsSounds)
{
    DiskCapture capture(Pace::RealTime);
    FMOD_SYSTEM* system = initialisedSystem();
    FMOD_SOUND* first = nullptr;
    FMOD_SOUND* second = nullptr;
    FMOD_System_CreateSound(system, corpusPath("music/test.ogg").c_str(), kStream, nullptr, &first);
    FMOD_System_CreateSound(system, corpusPath("music/test.xm").c_str(), kStream, nullptr, &second);
    // The 0 starts the sound at once. A null channel pointer is accepted here, unlike the null
    // outputs that GetPosition and GetPaused refuse.
    EXPECT_EQ(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, second, 0, nullptr), FMOD_OK)
        << "a sound in another format reopens the device";
    EXPECT_EQ(musiclibLive().sounds, 2);
    EXPECT_TRUE(musiclibLive().deviceOpen);
    // No sound is released and the system is not closed first: Release alone has to stop the
    // playing sound, free the idle one and close the device. Both sound handles are dead from here
    // on.
    EXPECT_EQ(FMOD_System_Release(system), FMOD_OK);
    EXPECT_EQ(musiclibLive().sounds, 0);
    EXPECT_FALSE(musiclibLive().deviceOpen);
}

// The reason of the last failure, for a message a user can act on.
TEST(MusicLibrary, ResultTextGivesTheReasonOfTheLastFailure)
{
    DiskCapture capture(Pace::RealTime);
    ShowFolder show;
    show.write("noise.ogg", "this is no music at all");
    FMOD_SYSTEM* system = initialisedSystem();
    FMOD_SOUND* sound = nullptr;

    EXPECT_STREQ(musicResultText(FMOD_OK), "no error");
    // The specific text belongs to the last failed call, so the order matters: FMOD_ERR_FILE has
    // its general text now, and the detailed reason only after the missing file below has failed.
    EXPECT_EQ(FMOD_System_CreateSound(system, show.dataPath("noise.ogg").c_str(), kStream, nullptr, &sound),
              FMOD_ERR_FORMAT);
    EXPECT_STREQ(musicResultText(FMOD_ERR_FORMAT), "not an Ogg Vorbis file");
    EXPECT_STREQ(musicResultText(FMOD_ERR_FILE), "the file cannot be opened or read")
        << "a result that did not fail last has its general meaning";

    EXPECT_EQ(FMOD_System_CreateSound(system, "no/such/file.ogg", kStream, nullptr, &sound), FMOD_ERR_FILE);
    EXPECT_STREQ(musicResultText(FMOD_ERR_FILE), "cannot be opened: No such file or directory");
    EXPECT_STREQ(musicResultText(FMOD_ERR_UNINITIALIZED), "the music system is not initialised");
    EXPECT_STREQ(musicResultText(-7), "unknown result");
    FMOD_System_Release(system);
}

// The channel calls need a channel that plays a sound, a known unit and somewhere to write.
TEST(MusicLibrary, ChannelCallsRefuseWhatTheyCannotUse)
{
    DiskCapture capture(Pace::RealTime);
    FMOD_SYSTEM* system = initialisedSystem();
    FMOD_SOUND* sound = nullptr;
    ASSERT_EQ(FMOD_System_CreateSound(system, corpusPath("music/test.ogg").c_str(), kStream, nullptr, &sound), FMOD_OK);
    FMOD_CHANNEL* channel = nullptr;
    // Started paused, so the position cannot move between being set and being read, and an exact
    // value can be checked.
    ASSERT_EQ(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, sound, 1, &channel), FMOD_OK);

    int paused = 0;
    EXPECT_EQ(FMOD_Channel_GetPaused(channel, &paused), FMOD_OK);
    EXPECT_EQ(paused, 1) << "played paused";
    // The PCM unit counts samples per channel: 22050 * 1000 / 44100 gives the 500 ms read back.
    EXPECT_EQ(FMOD_Channel_SetPosition(channel, 22050, FMOD_TIMEUNIT_PCM), FMOD_OK);
    unsigned int position = 0;
    EXPECT_EQ(FMOD_Channel_GetPosition(channel, &position, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(position, 500u);

    const FMOD_TIMEUNIT kBytes = 0x4;
    EXPECT_EQ(FMOD_Channel_SetPosition(channel, 0, kBytes), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_GetPosition(channel, &position, kBytes), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_GetPosition(channel, nullptr, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_GetPaused(channel, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetPaused(nullptr, 1), FMOD_ERR_INVALID_PARAM);
    // The address is real memory holding an int, so a check for null alone would not catch it.
    EXPECT_EQ(FMOD_Channel_SetPosition(reinterpret_cast<FMOD_CHANNEL*>(&paused), 0, FMOD_TIMEUNIT_MS),
              FMOD_ERR_INVALID_PARAM)
        << "not a channel";

    // Releasing the sound also ends its channel; the variable keeps the old handle, which the
    // calls below must refuse.
    FMOD_Sound_Release(sound);
    EXPECT_EQ(FMOD_Channel_SetPaused(channel, 0), FMOD_ERR_INVALID_PARAM) << "its sound is gone";
    EXPECT_EQ(FMOD_Channel_GetPosition(channel, &position, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_PARAM);
    FMOD_System_Release(system);
}
