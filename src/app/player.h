// The player's frame loop: start-up, music, then frames until the show is over.
#pragma once

#include "app/startup.h"

// Starts the show with the given options and plays it; never returns.
[[noreturn]] void playShow(const StartOptions& options = {});

// One turn of the frame loop: the frame at the clock's time (drawn and shown
// unless the show ends in it), the clock, one input event. False once the
// show is over.
bool playFrame();
