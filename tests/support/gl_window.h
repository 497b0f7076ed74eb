// A real SDL window with an OpenGL context, opened by the player's own
// start-up steps, for tests that draw and read back.
#pragma once

#include <array>
#include <cstdint>

// Opens a window of the given size with the fixed GL state and the camera
// reset, as start-up leaves them. Once per test process.
void openTestWindow(int width = 640, int height = 480);

using Rgba = std::array<uint8_t, 4>;

// One pixel of the frame being drawn, x and y from the lower left corner.
Rgba readPixel(int x, int y);
