// Keyboard and window events. Owns the global `input`.
#pragma once

#include <SDL.h>

class CInput {
public:
    SDL_Event event;  // the event taken by the last poll

    void all();
    void keyboard();
};

extern CInput input;
