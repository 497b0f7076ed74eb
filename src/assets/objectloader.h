// The model table: 3DS files read into model records, found by file name,
// and drawn with Show3DS. The list head is `gfx.objects` (gfx.h).
#pragma once

#include "runtime/vector3.h"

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

struct SObjects {
    std::string name;
    char textureName[20];
    int polygonCount;
    std::vector<polygon_type> polygons;
    std::vector<mapcoord_type> mapcoords;
    std::vector<VECTOR> vertices;
    bool hasMapcoords;
    std::unique_ptr<SObjects> next;
};

int Load3DS(const char* path);
int getObjectNum(const std::string& name);
long filelength(int fd);
void Show3DS(int objectIndex, int texture);
