// The author's keys in dev mode, and the events that end the show.
#pragma once

#include <SDL.h>

enum class DevCommand {
    None,
    Quit,          // Escape, a close request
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
    Redraw,        // the window's pixels were lost
};

// What an event asks for; None for every other event.
DevCommand devCommandOf(const SDL_Event& event);
