// Starts the example show the way the player does (in a window, without
// music) and plays it frame by frame up to a chosen moment.
#pragma once

#include <cstdint>

void openExampleShow();

// Draws frames every `stepMs` from show time `from` up to `moment`, and the
// frame at `moment`; returns `moment`.
int32_t playUntil(int32_t moment, int32_t from = 0, int32_t stepMs = 40);
