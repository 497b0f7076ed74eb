// A small writer of 3DS model files: one mesh object with vertices, texture
// coordinates, triangles and one textured material, in the chunk layout that
// 3DS readers expect.
#pragma once

#include "assets/modelrecord.h"

#include <string>
#include <vector>

struct MeshModel {
    std::string objectName;   // at most kMaxNameLength characters
    std::string textureFile;  // the material's texture map; empty for no material
    std::vector<VECTOR> vertices;
    std::vector<mapcoord_type> mapcoords;  // one per vertex, or none at all
    std::vector<polygon_type> faces;       // corners are positions in vertices
};

// Names are stored in 20 bytes with their terminator.
constexpr size_t kMaxNameLength = 19;

// The file's bytes; throws std::invalid_argument when the model does not fit
// the format (16-bit counts and indices, short names, one coordinate per vertex).
std::string threeDsBytes(const MeshModel& model);

// Exits with a message when the file cannot be written.
void write3ds(const std::string& path, const MeshModel& model);
