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

// What reading one file gives.
struct JpegReading {
    std::optional<tImageJPG> picture;  // none when refused or undecodable
    bool undecodable = false;          // libjpeg gave up on it: the show cannot go on
};

// Decodes the JPEG in file to three bytes per pixel (R, G, B), whatever its
// colour space. A picture libjpeg cannot decode gives the library's message
// as an error and is undecodable; a refused one gives one warning and no
// picture. Either way nothing is left allocated.
JpegReading readJpeg(std::FILE* file, const char* path);
