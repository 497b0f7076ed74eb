// Placeholder until the decoders land: every call fails, so the show is silent.
#include "musiclib.h"

// Calls that hand out a handle set it to null before returning FMOD_ERR_OUTPUT, so the caller is
// left with a defined value; release and close ignore their argument and return FMOD_OK, so
// tear-down passes with null handles.
FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system) { *system = nullptr; return FMOD_ERR_OUTPUT; }
FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM*, int, FMOD_INITFLAGS, void*) { return FMOD_ERR_OUTPUT; }
FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM*, const char*, FMOD_MODE, void*, FMOD_SOUND** sound) { *sound = nullptr; return FMOD_ERR_OUTPUT; }
FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM*, int, FMOD_SOUND*, int, FMOD_CHANNEL** channel) { *channel = nullptr; return FMOD_ERR_OUTPUT; }
FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND*) { return FMOD_OK; }
FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM*) { return FMOD_OK; }
FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM*) { return FMOD_OK; }
