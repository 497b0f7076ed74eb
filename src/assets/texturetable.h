// The texture table: the pictures loaded as OpenGL textures (gpu/textureloader.h),
// found by file name. The list head is `gfx.textures` (gfx.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct STextures {
    std::string name;        // file name inside data/, extension included
    int16_t width = 0;
    int16_t height = 0;
    uint32_t textureId = 0;  // OpenGL texture name
    std::unique_ptr<STextures> next;
};

int getTextureNum(const std::string& name);
int getTexture(int index, int what);
