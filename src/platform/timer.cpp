#include "platform/timer.h"

#include <SDL.h>

CTimer timer;

int32_t elapsedTicks(uint32_t start, uint32_t ticks)
{
    // Unsigned subtraction wraps by definition; the cast back to signed keeps
    // the two's-complement value.
    return static_cast<int32_t>(ticks - start);
}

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
