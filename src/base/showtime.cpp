/*
 * Turns milliseconds into text and times into frame numbers.
 */
#include "base/showtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

std::string secondsText(int32_t ms)
{
    char text[32];
    const int64_t value = ms;
    // The sign is written apart, since -50 / 1000 is 0 and would lose it: "-0.050".
    std::snprintf(text, sizeof text, "%s%lld.%03lld", value < 0 ? "-" : "", std::llabs(value) / 1000LL,
                  std::llabs(value) % 1000LL);
    return text;
}

int64_t lastFrameAtOrBefore(int64_t time, int fps)
{
    // One before the first frame later than `time`, but at least 0.
    return std::max<int64_t>(firstFrameAtOrAfter(time + 1, fps) - 1, 0);
}
