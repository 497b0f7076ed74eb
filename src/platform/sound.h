// Music playback: one piece of music, opened while the show loads and played
// once from the start of the show. Owns the global `sound`.
#pragma once

#include "audio/musicdecode.h"
#include "platform/musiclib.h"

#include <cstdint>
#include <optional>
#include <string>

class CSound {
public:
    FMOD_SYSTEM* system;
    FMOD_SOUND* stream;
    FMOD_CHANNEL* channel;

    void init(const char* path);
    void play();
    void exit();

    // For working on a show: each does nothing while sound is off, and keeps
    // its effect for a play() still to come.
    // The music stops and later goes on from the frame that was heard.
    void setPaused(bool paused);
    // The music goes on from that show time (show time 0 is the music's
    // start); past its end it is silent until a seek back.
    void seek(int32_t showMs);
    // The show time of what the audio device plays now, to within one device
    // buffer; none without music. While paused it stands still, after a seek
    // it holds at the new time until the music from there is heard, and past
    // the music's end it goes on counting.
    std::optional<int32_t> playedMs() const;
    // Opens the music file again after it changed, at the position heard now
    // and as paused as before. Without music before, it starts where the last
    // seek asked.
    void reopen(const char* path);
    // The music stops and its file is let go, as when it is gone; a later
    // reopen starts it where the last seek asked.
    void close();
    // Music opened from now on is made ready for seeks back and forth: a
    // module is rendered ahead into memory in the background.
    void renderAhead(bool on) { renderingAhead = on; }
    // A module's order and row at that show time; none without music that
    // is a module, and past the song's end.
    std::optional<ModuleRow> moduleRowAt(int32_t showMs) const;

private:
    // The music file that cannot be played, and why; empty when it can.
    struct Unplayable {
        std::string path;
        std::string why;
    };
    Unplayable unplayable;
    bool started = false;  // play() has been called
    bool pausedWanted = false;
    int32_t startMs = 0;  // where play() starts the music
    bool renderingAhead = false;

    void release();
};

extern CSound sound;

// What the player says about a music file that exists but cannot be played,
// after the music library's result: "cannot be played: <reason>; the show
// goes on without music".
std::string musicCannotBePlayed(FMOD_RESULT result);
