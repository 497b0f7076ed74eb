// The 3DS chunk reader: a file held in memory into a model record, with the
// scratch records `tmpXYZ`, `tmppolygon` and `tmpmapcoord` that each element
// passes through on its way into the model's arrays.
#pragma once

#include "assets/modeltable.h"

#include <cstddef>

extern VECTOR tmpXYZ;
extern polygon_type tmppolygon;
extern mapcoord_type tmpmapcoord;

// Reads the chunks of a 3DS file held in memory into model. Any bytes are
// safe: what cannot be read ends the reading and the model keeps the rest.
void read3DS(const unsigned char* data, std::size_t size, SObjects& model);
