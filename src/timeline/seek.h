// Putting the show at any time: the state it would have there had it played
// from the start on the capture's frame grid.
#pragma once

#include "base/showtime.h"
#include "timeline/effect.h"

#include <cstdint>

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
