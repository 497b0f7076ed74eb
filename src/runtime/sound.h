// Music playback through the music library. Owns the global `sound`.
#pragma once

#include <musiclib.h>

class CSound {
public:
    FMOD_SYSTEM* system;
    FMOD_SOUND* stream;
    FMOD_CHANNEL* channel;

    void init(const char* path);
    void play();
    void exit();
};

extern CSound sound;
