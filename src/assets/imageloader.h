// The texture table: JPEG pictures as mipmapped OpenGL textures, found by
// file name. The list head is `gfx.textures` (gfx.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct STextures {
    std::string name;   // file name inside data/, extension included
    int16_t width;
    int16_t height;
    uint32_t textureId; // OpenGL texture name
    std::unique_ptr<STextures> next;
};

// A decoded picture, alive only while one texture loads.
struct tImageJPG {
    int rowBytes;
    int width;
    int height;
    std::vector<unsigned char> pixels;  // rows, top row first
};

void loadTexture(const char* path);
int getTextureNum(const std::string& name);
int getTexture(int index, int what);
