/*
 * Show time is a base plus the ticks elapsed since it was set, so a pause folds the elapsed part
 * into the base.
 */
#include "dev/devclock.h"

#include "platform/timer.h"

#include <algorithm>

void DevClock::start(int32_t showMs, uint32_t ticks)
{
    paused_ = false;
    set(showMs, ticks);
}

int32_t DevClock::now(uint32_t ticks) const
{
    return paused_ ? base_ : base_ + elapsedTicks(since_, ticks);
}

void DevClock::set(int32_t showMs, uint32_t ticks)
{
    base_ = showMs;
    since_ = ticks;
    lastFollowed_ = showMs;
}

void DevClock::pause(uint32_t ticks)
{
    if (!paused_)
        set(now(ticks), ticks);
    paused_ = true;
}

void DevClock::resume(uint32_t ticks)
{
    // Moving the origin of a running clock would lose the time elapsed since it.
    if (paused_)
        since_ = ticks;
    paused_ = false;
}

void DevClock::follow(int32_t heardMs, uint32_t ticks)
{
    if (paused_)
        return;
    const int32_t shown = now(ticks);
    const int32_t before = lastFollowed_;
    // With 1016 shown, 980 heard and 1000 last followed, the clock goes to 1000.
    if (heardMs > shown + kMusicToleranceMs)
        set(heardMs, ticks);
    else if (heardMs < shown - kMusicToleranceMs)
        set(std::max(heardMs + kMusicToleranceMs, before), ticks);
    lastFollowed_ = now(ticks);
}
