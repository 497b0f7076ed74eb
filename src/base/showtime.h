// Show times as the user reads them, and the frame grid that seeking,
// the capture and the fixed clock of the web player step on.
#pragma once

#include <cstdint>
#include <string>

// Seconds with their milliseconds: "12.345", "-0.250".
std::string secondsText(int32_t ms);

// The frame grid that seeking replays: vormix-capture's default rate.
constexpr int kSeekGridFps = 60;

// Show time of frame `frame` on a grid of `fps` frames a second, in whole
// milliseconds truncated, as vormix-capture steps its clock. Frames past the
// last show time hold at it rather than wrap to a time before the start.
int32_t gridTime(int64_t frame, int fps);
// The first frame of the grid whose time is at or after `time`.
int64_t firstFrameAtOrAfter(int64_t time, int fps);
// The last frame of the grid whose time is at or before `time` (0 or more).
int64_t lastFrameAtOrBefore(int64_t time, int fps);
