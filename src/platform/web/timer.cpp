// The show clock in the browser: the page's, which follows the soundtrack
// that is heard, or with the page's fixed clock, frame n at n/60 s as the
// capture steps. Each frame gives the browser its turn first, so the frame
// just drawn is shown.
#include "platform/timer.h"

#include "base/showtime.h"

#include <emscripten.h>

namespace {

EM_ASYNC_JS(int, pageNextFrameMs, (), { return await Module.vormixPage.nextFrameMs(); });
EM_JS(int, pageFixedClock, (), { return Module.vormixPage.fixedClock ? 1 : 0; });
EM_JS(void, pageStartClock, (int showMs), { Module.vormixPage.startClock(showMs); });

int64_t fixedFrame = 0;

}  // namespace

void CTimer::init()
{
    startAt(0);
}

void CTimer::getTime()
{
    const int pageMs = pageNextFrameMs();
    now = pageFixedClock() ? gridTime(++fixedFrame, kSeekGridFps) : pageMs;
}

void CTimer::startAt(int32_t showTime)
{
    start = 0;
    now = showTime;
    fixedFrame = lastFrameAtOrBefore(showTime, kSeekGridFps);
    pageStartClock(showTime);
}
