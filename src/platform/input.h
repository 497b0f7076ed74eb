// Keyboard and window events. Owns the global `input`.
#pragma once

#include <SDL.h>

// What the user asked for: Escape, a close request or a stop signal end the show.
enum class InputVerdict { GoOn, EndShow };

class CInput {
public:
    SDL_Event event;  // the event taken by the last poll

    // A stop signal, or else one event.
    InputVerdict all();
    InputVerdict keyboard();
};

extern CInput input;
