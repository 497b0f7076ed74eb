// Dev mode's shots: the show's frame, without what dev mode draws over it,
// as a PNG file named after its show time, in the working directory (the
// show folder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "shot-12.350.png" for 12350 ms.
std::string shotName(int32_t timeMs);

// The frame drawn so far, as RGB rows from the bottom up: read before dev
// mode draws over it, it is the frame a capture writes.
std::vector<uint8_t> readDrawnFrame();

// Writes `rgb` (from readDrawnFrame) as the shot at show time timeMs, and
// says where it went, or why it could not be written: the show goes on.
void writeShot(int32_t timeMs, const std::vector<uint8_t>& rgb);
