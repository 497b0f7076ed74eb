// The model record a 3DS file is read into: its elements, its objects and
// materials, as the reader fills it and the drawing and checker read it.
#pragma once

#include "base/vector3.h"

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

// One mesh object of a file: where its elements lie in the model's arrays.
// Its faces name positions in its own vertices and mapping coordinates.
struct MeshObject {
    std::string name;                    // the object block's name
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    std::size_t firstMapcoord = 0;
    std::size_t mapcoordCount = 0;       // entry i belongs to its vertex i
    std::size_t firstPolygon = 0;
    std::size_t polygonsHeld = 0;
    int polygonCount = 0;                // faces of its face list read last
    bool hasMapcoords = false;
    std::vector<uint16_t> materials;     // positions in faceMaterials its faces name, each once
};

// A material block: its name and the texture map file it names, if any.
struct ModelMaterial {
    std::string name;
    std::string mapFile;
};

struct SObjects {
    std::string name;                         // file name inside data/
    char textureName[kModelNameSize] = {};    // map file of the material read last
    int polygonCount = 0;                     // faces of the face list read last
    std::vector<polygon_type> polygons;
    std::vector<mapcoord_type> mapcoords;     // all objects' mapping coordinates, in file order
    std::vector<VECTOR> vertices;
    bool hasMapcoords = false;
    std::vector<MeshObject> meshes;           // what is drawn, object by object
    std::vector<ModelMaterial> materials;
    std::vector<std::string> faceMaterials;   // the names faces give materials, each once, as first given
    std::unique_ptr<SObjects> next;
};
