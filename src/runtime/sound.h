// Music playback: one piece of music, opened while the show loads and played
// once from the start of the show. Owns the global `sound`.
#pragma once

#include <musiclib.h>

#include <string>

class CSound {
public:
    FMOD_SYSTEM* system;
    FMOD_SOUND* stream;
    FMOD_CHANNEL* channel;

    void init(const char* path);
    void play();
    void exit();

private:
    // The music file that cannot be played, and why; empty when it can.
    struct Unplayable {
        std::string path;
        std::string why;
    };
    Unplayable unplayable;

    void release();
};

extern CSound sound;

// What the player says about a music file that exists but cannot be played,
// after the music library's result: "cannot be played: <reason>; the show
// goes on without music".
std::string musicCannotBePlayed(FMOD_RESULT result);
