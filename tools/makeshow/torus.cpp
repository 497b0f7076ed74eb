/*
 * Builds the torus as a grid of vertices, ring by ring, then joins neighbouring grid points into
 * two triangles per cell. Faces rely on the order in which the vertices were pushed.
 */
#include "torus.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

MeshModel makeTorus(float ringRadius, float tubeRadius, int rings, int sides, float uRepeats,
                    const std::string& texture)
{
    MeshModel model;
    model.objectName = "torus";
    model.textureFile = texture;
    for (int i = 0; i <= rings; ++i) {
        const double ring = 2 * kPi * i / rings;
        for (int j = 0; j <= sides; ++j) {
            const double tube = 2 * kPi * j / sides;
            const double r = ringRadius + tubeRadius * std::cos(tube);
            model.vertices.push_back({static_cast<float>(r * std::cos(ring)), static_cast<float>(r * std::sin(ring)),
                                      static_cast<float>(tubeRadius * std::sin(tube))});
            // Pushed in step with the vertices, so one index serves both; u reaches uRepeats at
            // the last ring.
            model.mapcoords.push_back({uRepeats * i / rings, static_cast<float>(j) / sides});
        }
    }
    const int row = sides + 1;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            const int a = i * row + j;
            const int b = a + row;
            // Counter-clockwise seen from outside. With 4 sides, i = 1 and j = 2 give 7, 12, 13
            // and 7, 13, 8.
            model.faces.push_back({a, b, b + 1});
            model.faces.push_back({a, b + 1, a + 1});
        }
    }
    return model;
}
