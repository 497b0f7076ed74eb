// Writes 3DS files for the model tests, a chunk at a time: each helper gives
// the bytes of one chunk, and nesting is concatenation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace chunks {

using Face = std::array<uint16_t, 3>;
using Point = std::array<float, 3>;
using Uv = std::pair<float, float>;

std::string u16(uint16_t value);
std::string u32(uint32_t value);
std::string f32(float value);
std::string text(const std::string& name);  // with its terminator

// A chunk whose length covers its body.
std::string chunk(uint16_t id, const std::string& body);
// A chunk header that declares any length, followed by body.
std::string chunkDeclaring(uint16_t id, uint32_t length, const std::string& body);

std::string vertexList(const std::vector<Point>& points);
std::string faceList(const std::vector<Face>& faces, const std::string& subchunks = "");
std::string mappingList(const std::vector<Uv>& uvs);
// An object block holding one triangle mesh made of the given chunks.
std::string object(const std::string& name, const std::string& mesh);
// A material whose texture map names mapFile.
std::string material(const std::string& mapFile, const std::string& name = "MAT");
// A face list's sub-chunk giving its faces (here: none listed) a material.
std::string faceMaterial(const std::string& name);
// The main chunk around an editor chunk holding body, then more (keyframer).
std::string file(const std::string& body, const std::string& after = "");

}  // namespace chunks
