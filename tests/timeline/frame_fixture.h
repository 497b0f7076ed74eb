// Helpers for tests that draw frames with the real renderer in a test window:
// solid-colour textures, image-layer scenes as a parsed line would make them,
// and frames drawn at a show time (read them back with readPixel).
#pragma once

#include "script/scene.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

// A texture of one colour; no mipmaps, so it filters without them.
GLuint makeTexture(int width, int height, Rgba color);

// A 2x2 picture of four colours, given as the picture is seen: upper left,
// upper right, lower left, lower right. Its first row is the picture's top
// row, as the picture loader makes it.
GLuint makeQuartersTexture(const std::array<Rgba, 4>& quarters);

// Also enters the texture into the texture table under `name`.
GLuint makeNamedTexture(const std::string& name, int width, int height, Rgba color);

// An image layer with the parser's defaults (additive blending), running
// from 0 to 10 s on track 1.
CScene imageLayer(GLuint texture, int width, int height);

// Draws one frame at show time `now`.
void drawFrameAt(int32_t now);

// Every colour channel within 2 of the wanted value; alpha is not compared.
::testing::AssertionResult sameColor(const Rgba& got, const Rgba& want);

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
