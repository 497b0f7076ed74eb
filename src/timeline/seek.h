// Putting the show at any time: the state it would have there had it played
// from the start on the capture's frame grid.
#pragma once

#include <cstdint>

// The frame grid that seeking replays: vormix-capture's default rate.
constexpr int32_t kSeekGridFps = 60;

// Back to the state before the first frame: no scenes, the first batch due,
// the show not over. The script's lines, sync tracks and assets stay.
void rewindShow();

// Rewinds, then advances the show through every grid time before `time`, so
// that the frame drawn at `time` next is the one a play from 0 would show.
void seekShow(int32_t time);
