// A real SDL window with an OpenGL context, opened by the player's own
// start-up steps, for tests that draw and read back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Opens a window of the given size with the fixed GL state and the camera
// reset, through the player's own start-up without a show.
void openTestWindow(int width = 640, int height = 480);

using Rgba = std::array<uint8_t, 4>;

// One pixel of the frame being drawn, or of the frame just shown (SDL draws
// the GL frame into a buffer of its own and copies it to the window on the
// swap, so that buffer still holds it); x and y from the lower left corner.
Rgba readPixel(int x, int y);

// The whole frame, RGB rows from the bottom row up, as OpenGL reads them.
std::vector<uint8_t> readFrameRgb(int width, int height);

// Every mipmap level of a texture, read back as RGBA bytes; unbinds it.
std::vector<std::vector<uint8_t>> textureLevels(uint32_t id);
