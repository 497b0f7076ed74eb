// The show clock of dev mode: it stops and goes on, jumps to any time and
// keeps in step with the music heard. Times are handed in as SDL ticks.
#pragma once

#include <cstdint>

// How far the show may drift from the music heard before it is pulled back.
constexpr int32_t kMusicToleranceMs = 20;

class DevClock {
public:
    // Running from showMs at ticks.
    void start(int32_t showMs, uint32_t ticks);
    int32_t now(uint32_t ticks) const;
    // Puts the clock at showMs; a paused clock stays paused there.
    void set(int32_t showMs, uint32_t ticks);
    void pause(uint32_t ticks);
    void resume(uint32_t ticks);
    bool paused() const { return paused_; }
    // Called once a frame with the music's show time as heard: a clock
    // behind it jumps ahead, one ahead of it is pulled back, but never behind
    // the time it had at the last call, so frames do not go back in time.
    void follow(int32_t heardMs, uint32_t ticks);

private:
    int32_t base_ = 0;     // show time at since_
    uint32_t since_ = 0;
    bool paused_ = false;
    int32_t lastFollowed_ = 0;  // the time after the last follow or set
};
