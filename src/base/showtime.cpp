#include "base/showtime.h"

#include <cstdio>
#include <cstdlib>

std::string secondsText(int32_t ms)
{
    char text[32];
    const int64_t value = ms;
    std::snprintf(text, sizeof text, "%s%lld.%03lld", value < 0 ? "-" : "", std::llabs(value) / 1000LL,
                  std::llabs(value) % 1000LL);
    return text;
}
