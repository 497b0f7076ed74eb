// The JPEG reader: one picture file decoded with libjpeg into R, G, B bytes,
// for the texture table.
#pragma once

#include <cstdio>
#include <optional>
#include <vector>

// A decoded picture, alive only while one texture loads.
struct tImageJPG {
    int rowBytes = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // rows, top row first
};

// Sizes are kept in 16 signed bits; larger pictures are refused.
constexpr int kMaxTextureSide = 32767;

// Decodes the JPEG in file to three bytes per pixel (R, G, B), whatever its
// colour space. A picture libjpeg cannot decode ends the program with the
// library's message; a refused one gives one line on stderr and no result.
std::optional<tImageJPG> readJpeg(std::FILE* file, const char* path);
