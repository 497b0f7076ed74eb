// Dev mode: the frame loop for working on a show. It pauses, seeks, loops a
// section, reloads the show when its files change, and pauses at "end"
// instead of quitting.
#pragma once

#include <cstdint>

// Plays the started show from startMs until Escape, a close request or a
// stop signal.
void playDevShow(int32_t startMs);
