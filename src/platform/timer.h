// The demo clock: milliseconds of show time since loading finished.
// Owns the global `timer`.
#pragma once

#include <cstdint>

class CTimer {
public:
    uint32_t start;  // SDL tick count when the clock was started
    int32_t now;     // show time of the current frame, in ms

    void init();
    // Starts the clock as if it had been started showTime ms ago, so that
    // the next frame is drawn at that show time.
    void startAt(int32_t showTime);
    void getTime();
};

// Show time between two tick counts, taken modulo 2^32 so that a tick counter
// that wraps between them still gives the elapsed time.
int32_t elapsedTicks(uint32_t start, uint32_t ticks);

extern CTimer timer;
