// The model table: 3DS files read into model records, found by file name,
// and drawn with Show3DS. The list head is `gfx.objects` (gfx.h); the reader's
// scratch records `tmpXYZ`, `tmppolygon` and `tmpmapcoord` live here too.
#pragma once

#include "runtime/vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct polygon_type {
    int32_t a, b, c;  // positions in vertices
};

struct mapcoord_type {
    float u, v;
};

// Room for 19 characters and the terminator, as the 3DS format stores names.
constexpr std::size_t kModelNameSize = 20;

struct SObjects {
    std::string name;                         // file name inside data/
    char textureName[kModelNameSize] = {};    // map file of the material read last
    int polygonCount = 0;                     // faces of the face list read last
    std::vector<polygon_type> polygons;
    std::vector<mapcoord_type> mapcoords;     // entry i belongs to vertex i
    std::vector<VECTOR> vertices;
    bool hasMapcoords = false;
    std::unique_ptr<SObjects> next;
};

// Each element passes through these on its way into a model's arrays.
extern VECTOR tmpXYZ;
extern polygon_type tmppolygon;
extern mapcoord_type tmpmapcoord;

// Reads the model at path ("data/" + name) into the front of the table:
// 1, or 0 when the file cannot be opened (then nothing is added).
int Load3DS(const char* path);
int getObjectNum(const std::string& name);
long filelength(int fd);

// Reads the chunks of a 3DS file held in memory into model. Any bytes are
// safe: what cannot be read ends the reading and the model keeps the rest.
void read3DS(const unsigned char* data, std::size_t size, SObjects& model);

// Draws the model at objectIndex with the given texture name, or with its
// material's texture when texture is negative.
void Show3DS(int objectIndex, int texture);
