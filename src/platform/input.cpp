#include "platform/input.h"

#include "base/stopsignal.h"

CInput input;

InputVerdict CInput::all()
{
    if (stopRequested())
        return InputVerdict::EndShow;
    return keyboard();
}

// One event per frame: a backlog drains one event at a time.
InputVerdict CInput::keyboard()
{
    if (!SDL_PollEvent(&event))
        return InputVerdict::GoOn;
    const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    if (escape || event.type == SDL_QUIT)
        return InputVerdict::EndShow;
    return InputVerdict::GoOn;
}
