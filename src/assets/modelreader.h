// The 3DS chunk reader: a file held in memory into a model record, with the
// scratch records `tmpXYZ`, `tmppolygon` and `tmpmapcoord` that each element
// passes through on its way into the model's arrays.
#pragma once

#include "assets/modelrecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

extern VECTOR tmpXYZ;
extern polygon_type tmppolygon;
extern mapcoord_type tmpmapcoord;

// The most a model may hold. A file past any of them is refused whole, so
// that no model can take minutes or gigabytes; real models stay far below.
constexpr std::size_t kMaxModelBytes = std::size_t{256} << 20;

struct ModelBounds {
    std::size_t objects;
    std::size_t vertices;   // mapping coordinates count alike
    std::size_t faces;
    std::size_t materials;  // material blocks, and the names faces give materials
};
constexpr ModelBounds kModelBounds{65535, std::size_t{16} << 20, std::size_t{16} << 20, 65535};
// An object keeps the names its faces give as 16-bit positions.
static_assert(kModelBounds.materials <= 65536, "face material positions must fit 16 bits");

// Reads the chunks of a 3DS file held in memory into model. Any bytes are
// safe: what cannot be read ends the reading and the model keeps the rest.
// Returns why the model is refused when it holds more than the bounds allow,
// and nothing otherwise; a stop request ends the reading early.
std::optional<std::string> read3DS(const unsigned char* data, std::size_t size, SObjects& model,
                                   const ModelBounds& bounds = kModelBounds);

// The whole file, for the chunk walk to jump about in memory; nothing when
// it holds more than kMaxModelBytes. A stop request ends the reading early.
std::optional<std::vector<unsigned char>> readModelBytes(std::FILE* file);

// Why a file of more than kMaxModelBytes is refused.
std::string tooManyModelBytes();

// The length the main chunk at the start of the bytes declares; nothing when
// they do not begin with a 3DS main chunk.
std::optional<uint32_t> mainChunkLength(const unsigned char* data, std::size_t size);
