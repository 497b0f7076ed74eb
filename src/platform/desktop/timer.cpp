// The show clock on SDL's millisecond ticks.
#include "platform/timer.h"

#include <SDL.h>

void CTimer::init()
{
    start = SDL_GetTicks();
}

void CTimer::getTime()
{
    SDL_Delay(1);
    now = elapsedTicks(start, SDL_GetTicks());
}

void CTimer::startAt(int32_t showTime)
{
    start = SDL_GetTicks() - static_cast<uint32_t>(showTime);
    now = showTime;
}
