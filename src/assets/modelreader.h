// The 3DS chunk reader: a file held in memory into a model record, with the
// scratch records `tmpXYZ`, `tmppolygon` and `tmpmapcoord` that each element
// passes through on its way into the model's arrays.
#pragma once

#include "assets/modeltable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

extern VECTOR tmpXYZ;
extern polygon_type tmppolygon;
extern mapcoord_type tmpmapcoord;

// Reads the chunks of a 3DS file held in memory into model. Any bytes are
// safe: what cannot be read ends the reading and the model keeps the rest.
void read3DS(const unsigned char* data, std::size_t size, SObjects& model);

// The whole file in one read, as long as the file says it is: the chunk walk
// then jumps about in memory.
std::vector<unsigned char> readWhole(std::FILE* file);

// The length the main chunk at the start of the bytes declares; nothing when
// they do not begin with a 3DS main chunk.
std::optional<uint32_t> mainChunkLength(const unsigned char* data, std::size_t size);
