// Frames as PNG files, shared by the capture's PNG frames and dev mode's shots.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes RGB rows given from the bottom row up, as OpenGL reads them, top row
// first as PNG wants; false when the encoder or the file fails.
bool writePng(std::FILE* file, int width, int height, const uint8_t* rgb);
