// Starts the example show the way the player does (in a window, without
// music) and plays it frame by frame up to a chosen moment.
#pragma once

#include <cstdint>

void openExampleShow();

// Draws frames every `stepMs` from the current show time up to `moment`.
void playUntil(int32_t moment, int32_t stepMs = 40);
