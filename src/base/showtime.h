// Show times as the user reads them, and the frame grid that seeking,
// the capture and the fixed clock of the web player step on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

// Seconds with their milliseconds: "12.345", "-0.250".
std::string secondsText(int32_t ms);

// The frame grid that seeking replays: vormix-capture's default rate.
constexpr int kSeekGridFps = 60;

// Show time of frame `frame` on a grid of `fps` frames a second, in whole
// milliseconds truncated, as vormix-capture steps its clock. Frames past the
// last show time hold at it rather than wrap to a time before the start.
// Inline, and with the seek grid's rate as a constant divisor: a seek asks
// for a grid time at every step it replays.
inline int32_t gridTime(int64_t frame, int fps)
{
    const int64_t ms = fps == kSeekGridFps ? frame * 1000 / kSeekGridFps : frame * 1000 / fps;
    return static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
}
// The first frame of the grid whose time is at or after `time`.
inline int64_t firstFrameAtOrAfter(int64_t time, int fps)
{
    if (time <= 0)
        return 0;
    return (time * fps + 999) / 1000;
}
// The last frame of the grid whose time is at or before `time` (0 or more).
int64_t lastFrameAtOrBefore(int64_t time, int fps);
