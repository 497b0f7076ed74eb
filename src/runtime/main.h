// The application: the one way out (`CMain::quit`) and the player's frame
// loop. Owns the global `engine`.
#pragma once

class CMain {
public:
    [[noreturn]] void quit();
};

// Start-up, music, then draw, clock and input for ever; never returns.
[[noreturn]] void playShow();

extern CMain engine;
