// Writes pictures as JPEG files with libjpeg, to memory or to a file: the
// example show's pictures, and the tests' pictures in every colour space.
#pragma once

#include "picture.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A picture as the compressor takes it, and how the file stores it.
struct JpegPicture {
    int width = 8;
    int height = 8;
    J_COLOR_SPACE input = JCS_RGB;        // JCS_RGB, JCS_GRAYSCALE, JCS_CMYK, or JCS_UNKNOWN with two components
    J_COLOR_SPACE stored = JCS_UNKNOWN;   // colour space in the file; the library's choice when unknown
    bool adobeMarker = true;              // only looked at for CMYK and YCCK
    bool progressive = false;
    // The components of the pixel at x, y (y = 0 is the top row).
    std::function<std::vector<uint8_t>(int x, int y)> paint;
    int quality = 95;
};

// A picture of one colour.
std::function<std::vector<uint8_t>(int, int)> solid(std::vector<uint8_t> components);

// The bytes of the JPEG file.
std::string jpegBytes(const JpegPicture& picture);

// The same bytes with another size in the frame header: a picture that
// declares a size too large to write, with its data cut short.
std::string declaringSize(std::string bytes, int width, int height);

// Quality 90 keeps flat colours clean at a few kilobytes per picture.
// Exits with a message when the file cannot be created.
void writeJpeg(const std::string& path, const Picture& picture, int quality = 90);
