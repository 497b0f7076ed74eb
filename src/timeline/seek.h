// Putting the show at any time: the state it would have there had it played
// from the start on the capture's frame grid.
#pragma once

#include "timeline/effect.h"

#include <cstdint>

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

// Back to the state before the first frame: no scenes, no ribbon, the first
// batch due, the show not over. The script's lines, sync tracks and assets stay.
void rewindShow();

// Rewinds, then gives the show the state that advancing it at every time of
// the grid before `time` gives, so that the frame drawn at `time` next is the
// one a play from 0 would show. Only the grid times at which the show can
// change are advanced to; the others would leave it as it is. Stops at the
// show's "end", as a play would, and then says it ended. The replay leaves
// checkpoints every few seconds, so that a later seek in the same script
// goes on from the last one before its time rather than from 0.
ShowProgress seekShow(int32_t time, int fps = kSeekGridFps);
