#include "runtime/input.h"

#include "runtime/main.h"
#include "runtime/stopsignal.h"

CInput input;

void CInput::all()
{
    if (stopRequested()) {
        engine.endShow();
        return;
    }
    keyboard();
}

// One event per frame: a backlog drains one event at a time. Escape and a
// close request mark the show as over; the frame loop then leaves.
void CInput::keyboard()
{
    if (!SDL_PollEvent(&event))
        return;
    const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    if (escape || event.type == SDL_QUIT)
        engine.endShow();
}
