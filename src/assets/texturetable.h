// The texture table: JPEG pictures as mipmapped OpenGL textures, found by
// file name. The list head is `gfx.textures` (gfx.h).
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

enum class TextureLoad {
    Loaded,       // in front of the table
    Skipped,      // not read, and said why: the show goes on without it
    Undecodable,  // the JPEG library has said why; the show cannot start
};
// Reads the picture at path ("data/" + name) into the front of the table.
TextureLoad loadTexture(const char* path);

struct TextureReading {
    std::unique_ptr<STextures> record;  // null when nothing was read
    bool undecodable = false;           // the reader has said why
};
// The picture at path as a record of its own, its texture uploaded and left
// bound; the table is not touched.
TextureReading readTexture(const char* path);
int getTextureNum(const std::string& name);
int getTexture(int index, int what);
