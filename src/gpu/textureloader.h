// Loading the texture table: JPEG pictures read and uploaded as mipmapped
// OpenGL textures, each put in front of the table (`gfx.textures`).
#pragma once

#include "assets/texturetable.h"

#include "base/report.h"

#include <memory>
#include <vector>

enum class TextureLoad {
    Loaded,       // in front of the table
    Skipped,      // not read, and said why: the show goes on without it
    Undecodable,  // the JPEG library has said why; the show cannot start
};
// Reads the picture at path ("data/" + name) into the front of the table.
TextureLoad loadTexture(const char* path);

struct TextureReading {
    std::unique_ptr<STextures> record;  // null when nothing was read
    bool undecodable = false;           // the reader gave up on the file
    std::vector<Message> messages;      // what the reader says about the file, not yet said
};
// The picture at path as a record of its own, its texture uploaded and left
// bound; the table is not touched.
TextureReading readTexture(const char* path);
