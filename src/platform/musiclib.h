// The music library: C calls that open, play and release one piece of music
// (MP3, Ogg Vorbis, XM, IT) on SDL's audio device, and pause, move and tell
// the position of the channel that plays it. Handles are opaque.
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
typedef unsigned int FMOD_TIMEUNIT;

enum {
    FMOD_OK = 0,
    FMOD_ERR_INVALID_PARAM = 1,
    FMOD_ERR_FILE = 2,           // the file cannot be opened or read
    FMOD_ERR_FORMAT = 3,         // no decoder accepts the file
    FMOD_ERR_OUTPUT = 4,         // no audio device, or it is busy
    FMOD_ERR_UNINITIALIZED = 5,  // the system was never initialised, or is closed
};

// Every sound is mixed in software and streamed: read and decoded while it
// plays. The two flags are accepted because callers name them; any other mode
// bit (looping, for one) is not supported.
enum {
    FMOD_SOFTWARE = 0x40u,
    FMOD_CREATESTREAM = 0x80u,
};
// A tracker module is also rendered whole into memory on a thread of its own,
// so that moving back in it is as quick as moving in other music; the samples
// are the same. It takes about 11 MB a minute of music; a song longer than
// about 11 minutes plays as without it.
enum { FMOD_RENDERAHEAD = 0x100u };
enum { FMOD_CHANNEL_FREE = -1 };

// Units of a channel's position: milliseconds, or frames of the music's own rate.
enum {
    FMOD_TIMEUNIT_MS = 0x1u,
    FMOD_TIMEUNIT_PCM = 0x2u,
};

// A new system, not yet initialised.
FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system);
// Starts SDL's audio. One channel is all there is; flags and driver data are unused.
FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int maxChannels, FMOD_INITFLAGS flags, void* driverData);
// Opens the music at path for streaming; *sound is null when it cannot be decoded.
FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM* system, const char* path, FMOD_MODE mode,
                                    void* extendedInfo, FMOD_SOUND** sound);
// Plays the sound once from its start, from the call on unless paused; it
// falls silent at its end.
FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM* system, int channelIndex, FMOD_SOUND* sound,
                                  int paused, FMOD_CHANNEL** channel);

// A paused channel sends silence and keeps its place; unpaused it goes on
// from the same frame.
FMOD_RESULT FMOD_Channel_SetPaused(FMOD_CHANNEL* channel, int paused);
FMOD_RESULT FMOD_Channel_GetPaused(FMOD_CHANNEL* channel, int* paused);
// Moves the channel's sound to `position`; past the sound's end the channel
// plays silence, and a later move back into the sound plays it again.
FMOD_RESULT FMOD_Channel_SetPosition(FMOD_CHANNEL* channel, unsigned int position, FMOD_TIMEUNIT unit);
// Where the channel is in what the device has played so far, so what is heard
// now (to within a device buffer). It goes on counting through the silence
// after the sound's end, and stands still while paused. Right after a move it
// reads the new position and holds there until the moved sound is heard.
FMOD_RESULT FMOD_Channel_GetPosition(FMOD_CHANNEL* channel, unsigned int* position, FMOD_TIMEUNIT unit);
// The order and row a tracker module's song is at `ms` from its start, as
// its tempo and speed put them. FMOD_ERR_INVALID_PARAM for music of another
// kind and at or past the song's end.
FMOD_RESULT FMOD_Sound_GetModuleRow(FMOD_SOUND* sound, unsigned int ms, int* order, int* row);
// Stops the sound if it plays and frees it.
FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND* sound);
// Closes the audio device and stops SDL's audio.
FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM* system);
// Closes the system if needed and frees it with every sound still open on it.
FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system);

// What a result means, in words, as libopenmpt's openmpt_error_string does:
// when the library's last failed call gave this result, its detail (the
// decoder's or the system's reason, such as "not an Ogg Vorbis file");
// otherwise the result's general meaning. "no error" for FMOD_OK. The text
// stays valid until the next call into the library.
const char* musicResultText(FMOD_RESULT result);

#ifdef __cplusplus
}
#endif
