// The 3DS reader on any bytes: no read outside the file, and a model whose
// objects' ranges, face counts and texture name the drawing can trust, and
// face materials the checker can look up.
#include "assets/modelreader.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    SObjects model;
    read3DS(data, size, model);
    if (model.polygonCount < 0 || static_cast<std::size_t>(model.polygonCount) > model.polygons.size())
        std::abort();
    for (const MeshObject& mesh : model.meshes) {
        if (mesh.firstVertex + mesh.vertexCount > model.vertices.size() ||
            mesh.firstMapcoord + mesh.mapcoordCount > model.mapcoords.size() ||
            mesh.firstPolygon + mesh.polygonsHeld > model.polygons.size() || mesh.polygonCount < 0 ||
            static_cast<std::size_t>(mesh.polygonCount) > mesh.polygonsHeld)
            std::abort();
        for (const uint16_t material : mesh.materials)
            if (material >= model.faceMaterials.size())
                std::abort();
    }
    if (strnlen(model.textureName, kModelNameSize) == kModelNameSize)
        std::abort();
    return 0;
}
