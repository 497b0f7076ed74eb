// The texture table: JPEG pictures as mipmapped OpenGL textures, found by
// file name. The list head is `gfx.textures` (gfx.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct STextures {
    std::string name;        // file name inside data/, extension included
    int16_t width = 0;
    int16_t height = 0;
    uint32_t textureId = 0;  // OpenGL texture name
    std::unique_ptr<STextures> next;
};

// A decoded picture, alive only while one texture loads.
struct tImageJPG {
    int rowBytes = 0;  // width bytes for greyscale, three times width for R, G, B
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // rows, top row first
};

// Sizes are kept in 16 signed bits; larger pictures are refused.
constexpr int kMaxTextureSide = 32767;

void loadTexture(const char* path);
int getTextureNum(const std::string& name);
int getTexture(int index, int what);

// Decodes the JPEG in file to one byte per pixel for a greyscale picture and
// to three (R, G, B) for every other colour space. A picture libjpeg cannot
// decode ends the program with the library's message; a refused one gives one
// line on stderr and no result.
std::optional<tImageJPG> readJpeg(std::FILE* file, const char* path);
