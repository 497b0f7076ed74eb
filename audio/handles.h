// What the library's three opaque handles stand for.
#pragma once

#include "musiclib.h"
#include "sdl_output.h"

#include <memory>
#include <vector>

struct FMOD_SOUND {
    FMOD_SYSTEM* owner = nullptr;
    std::unique_ptr<MusicDecoder> decoder;
    MusicFormat format;
};

// The one channel of a system. SDL's audio thread reads it, so the main
// thread changes it only under the output's lock.
struct FMOD_CHANNEL {
    FMOD_SOUND* sound = nullptr;  // null: silence

    // SDL's callback: the next stretch of the sound, silence after its end.
    static void fill(void* channel, Uint8* stream, int bytes);
};

struct FMOD_SYSTEM {
    bool initialised = false;
    std::vector<std::unique_ptr<FMOD_SOUND>> sounds;
    FMOD_CHANNEL channel;
    SdlOutput output;  // last, so it is closed before the sounds it reads are freed
};
