// The author's keys in dev mode.
#pragma once

#include "platform/inputevent.h"

enum class DevCommand {
    None,
    Quit,          // Escape
    TogglePause,   // Space
    SeekBack,      // Left: 1 s, with Shift 10 s
    SeekForward,   // Right
    SeekBackLong,
    SeekForwardLong,
    Rewind,        // Home: to 0
    StepBack,      // ,: one frame of the seek grid back, paused
    StepForward,   // .: one frame forward, paused
    SetLoopStart,  // [
    SetLoopEnd,    // ]
    ToggleLoop,    // L
    Shot,          // P: the frame as a PNG file
    Inspect,       // I: the scenes alive, printed
    ToggleStrip,   // T: the timeline strip shown or hidden
    Reload,        // R
};

// What a key pressed asks for; None for every other key.
DevCommand devCommandOf(Key key, Modifiers modifiers);

// Whether holding the key goes on doing what it does: the keys that move
// through the show, so that holding Left or Right scrubs.
bool repeats(DevCommand command);
