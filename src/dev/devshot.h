// Dev mode's shots: the frame on screen as a PNG file named after its show
// time, in the working directory (the show folder).
#pragma once

#include <cstdint>
#include <string>

// "shot-12.350.png" for 12350 ms.
std::string shotName(int32_t timeMs);

// Writes the frame just shown, at show time timeMs, and says on standard
// output where it went, or on standard error why it could not be written.
void writeShot(int32_t timeMs);
