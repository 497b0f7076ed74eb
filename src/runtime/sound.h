// Music playback: one piece of music, opened while the show loads and played
// once from the start of the show. Owns the global `sound`.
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

private:
    void release();
};

extern CSound sound;
