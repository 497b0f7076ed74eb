// The music library: seven C calls that open, play and release one piece of
// music (MP3, Ogg Vorbis, XM, IT). Handles are opaque.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FMOD_SYSTEM FMOD_SYSTEM;
typedef struct FMOD_SOUND FMOD_SOUND;
typedef struct FMOD_CHANNEL FMOD_CHANNEL;

typedef int FMOD_RESULT;  // 0 on success
typedef unsigned int FMOD_MODE;
typedef unsigned int FMOD_INITFLAGS;

enum {
    FMOD_OK = 0,
    FMOD_ERR_INVALID_PARAM = 1,
    FMOD_ERR_FILE = 2,
    FMOD_ERR_FORMAT = 3,
    FMOD_ERR_OUTPUT = 4,
};

#define FMOD_SOFTWARE 0x40u
#define FMOD_CREATESTREAM 0x80u
#define FMOD_CHANNEL_FREE (-1)

FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system);
FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int maxChannels, FMOD_INITFLAGS flags, void* driverData);
FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM* system, const char* path, FMOD_MODE mode,
                                    void* extendedInfo, FMOD_SOUND** sound);
FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM* system, int channelIndex, FMOD_SOUND* sound,
                                  int paused, FMOD_CHANNEL** channel);
FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND* sound);
FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM* system);
FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system);

#ifdef __cplusplus
}
#endif
