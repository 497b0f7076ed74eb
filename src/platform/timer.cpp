#include "platform/timer.h"

CTimer timer;

int32_t elapsedTicks(uint32_t start, uint32_t ticks)
{
    // Unsigned subtraction wraps by definition; the cast back to signed keeps
    // the two's-complement value.
    return static_cast<int32_t>(ticks - start);
}
