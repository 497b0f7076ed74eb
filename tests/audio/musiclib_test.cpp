// The music library's calls used out of the usual order or with wrong
// handles: refused with an error, never a crash.
#include "disk_capture.h"
#include "musiclib.h"
#include "musiclib_probe.h"
#include "show_folder.h"

#include <gtest/gtest.h>

namespace {

constexpr FMOD_MODE kStream = FMOD_SOFTWARE | FMOD_CREATESTREAM;
constexpr FMOD_MODE kLoopNormal = 0x2;  // a mode bit the library does not support

FMOD_SYSTEM* initialisedSystem()
{
    FMOD_SYSTEM* system = nullptr;
    EXPECT_EQ(FMOD_System_Create(&system), FMOD_OK);
    EXPECT_EQ(FMOD_System_Init(system, 1, 0, nullptr), FMOD_OK);
    return system;
}

}  // namespace

TEST(MusicLibrary, WrongUseIsRefused)
{
    DiskCapture capture(Pace::RealTime);
    const std::string music = corpusPath("music/test.ogg");
    FMOD_SOUND* sound = nullptr;

    EXPECT_EQ(FMOD_System_Create(nullptr), FMOD_ERR_INVALID_PARAM);
    FMOD_SYSTEM* fresh = nullptr;
    FMOD_System_Create(&fresh);
    EXPECT_EQ(FMOD_System_Init(fresh, 0, 0, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_CreateSound(fresh, music.c_str(), kStream, nullptr, &sound), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(FMOD_System_Release(fresh), FMOD_OK);
    EXPECT_EQ(FMOD_System_Release(fresh), FMOD_ERR_INVALID_PARAM) << "released twice";

    FMOD_SYSTEM* system = initialisedSystem();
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
    EXPECT_EQ(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, second, 0, nullptr), FMOD_OK)
        << "a sound in another format reopens the device";
    EXPECT_EQ(musiclibLive().sounds, 2);
    EXPECT_TRUE(musiclibLive().deviceOpen);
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
    ASSERT_EQ(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, sound, 1, &channel), FMOD_OK);

    int paused = 0;
    EXPECT_EQ(FMOD_Channel_GetPaused(channel, &paused), FMOD_OK);
    EXPECT_EQ(paused, 1) << "played paused";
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
    EXPECT_EQ(FMOD_Channel_SetPosition(reinterpret_cast<FMOD_CHANNEL*>(&paused), 0, FMOD_TIMEUNIT_MS),
              FMOD_ERR_INVALID_PARAM)
        << "not a channel";

    FMOD_Sound_Release(sound);
    EXPECT_EQ(FMOD_Channel_SetPaused(channel, 0), FMOD_ERR_INVALID_PARAM) << "its sound is gone";
    EXPECT_EQ(FMOD_Channel_GetPosition(channel, &position, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_PARAM);
    FMOD_System_Release(system);
}
