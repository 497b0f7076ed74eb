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
    // The scene selected on the strip; with Shift to the next snap point.
    StartEarlier,  // Ctrl+Left: its start a frame earlier
    StartLater,    // Ctrl+Right
    Shorter,       // Ctrl+Down: its end a frame earlier
    Longer,        // Ctrl+Up
    Undo,          // Ctrl+Z: the last edit of the script undone
    Redo,          // Ctrl+Shift+Z, Ctrl+Y
    OfferScript,   // S: the script as edited, as a download (in the browser)
};

// What a key pressed asks for; None for every other key. With Ctrl the
// arrows edit the selected scene; `selection` false, they do as without.
DevCommand devCommandOf(Key key, Modifiers modifiers, bool selection = false);

// Whether holding the key goes on doing what it does: the keys that move
// through the show, so that holding Left or Right scrubs.
bool repeats(DevCommand command);
