// The JPEG reader: one picture file decoded with libjpeg into grey or R, G, B
// bytes, for the texture table.
#pragma once

#include "base/report.h"

#include <cstdio>
#include <optional>
#include <vector>

// A decoded picture, alive only while one texture loads.
struct tImageJPG {
    int rowBytes = 0;  // width bytes for greyscale, three times width for R, G, B
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // rows, top row first
    // The size the file declares, which the texture table records; larger
    // than width x height when the picture was decoded at a smaller scale.
    int pictureWidth = 0;
    int pictureHeight = 0;
};

// Sizes are kept in 16 signed bits; larger pictures are refused.
constexpr int kMaxTextureSide = 32767;

// What reading one file gives.
struct JpegReading {
    std::optional<tImageJPG> picture;  // none when refused or undecodable
    bool undecodable = false;          // libjpeg gave up on it: the show cannot go on
    std::vector<Message> messages;     // what the reader has to say about the file, in order
};

// Decodes the JPEG in file to one byte per pixel for a greyscale picture and
// to three (R, G, B) for every other colour space, at the largest of the
// scales 1, 1/2, 1/4 and 1/8 at which both sides are at most maxTextureSide
// and the texture stays within a fixed memory bound. A picture libjpeg cannot
// decode gives the library's message as an error and is undecodable; a
// refused one gives one warning and no picture; a stop request ends the
// decoding with no picture and no message. Either way nothing is left
// allocated. The messages are returned, not said: the caller decides.
JpegReading readJpeg(std::FILE* file, const char* path, int maxTextureSide);
