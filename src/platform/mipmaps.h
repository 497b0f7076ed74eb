// Mipmap levels built with the arithmetic of the desktop's GLU
// (gluBuild2DMipmaps), for a GL that has no GLU: the same texels at every level.
#pragma once

#include <vector>

struct MipLevel {
    int width;
    int height;
    std::vector<unsigned char> rgba;  // rows packed, four bytes a texel
};

// From level 0, the picture itself (rows padded to `alignment` bytes;
// luminance, RGB or RGBA with 1, 3 or 4 components), down to 1x1. Each level
// halves the one above as GLU does: the rounded mean of four texels, or of
// two once a side is 1. Sides that are not powers of two are first scaled to
// the nearest power of two, as GLU scales them.
std::vector<MipLevel> buildMipmaps(const unsigned char* pixels, int width, int height, int components,
                                   int alignment);
