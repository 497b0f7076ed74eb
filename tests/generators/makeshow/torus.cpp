/*
 * Builds tube-shaped meshes by placing rings of vertices along a closed curve and joining
 * neighbouring rings with triangles. Both makers write their vertices ring by ring, in the order
 * addGridFaces relies on to compute corners from grid positions. Neither checks the 16-bit limits
 * of the file format; that happens when the model is encoded.
 */
#include "torus.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y, z;
};

Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point operator*(double s, Point a) { return {s * a.x, s * a.y, s * a.z}; }

Point cross(Point a, Point b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The vector must not have zero length, or the division gives no usable direction.
Point normalised(Point a)
{
    return (1 / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z)) * a;
}

// Two triangles per cell of a grid whose rows hold `sides` + 1 vertices.
void addGridFaces(MeshModel& model, int rows, int sides)
{
    // Corners count from vertex 0, so the grid must be the model's only vertices. With 4 sides a
    // row is 5, and cell i = 1, j = 2 has a = 7 and b = 12, giving faces 7, 12, 13 and 7, 13, 8.
    const int row = sides + 1;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < sides; ++j) {
            const int a = i * row + j;
            const int b = a + row;
            model.faces.push_back({a, b, b + 1});
            model.faces.push_back({a, b + 1, a + 1});
        }
    }
}

// The centre line runs on a torus with ring radius 2 and tube radius 1, so its distance from the z
// axis stays between 1 and 3.
Point knotPoint(int p, int q, double t)
{
    const double r = 2 + std::cos(q * t);
    return {r * std::cos(p * t), r * std::sin(p * t), -std::sin(q * t)};
}

}  // namespace

MeshModel makeTorus(float ringRadius, float tubeRadius, int rings, int sides, float uRepeats,
                    const std::string& texture)
{
    MeshModel model;
    model.objectName = "torus";
    model.textureFile = texture;
    // The last ring lies on the first but has u = uRepeats instead of 0. Sharing those vertices
    // would squeeze the whole texture backwards into the last segment.
    for (int i = 0; i <= rings; ++i) {
        const double ring = 2 * kPi * i / rings;
        for (int j = 0; j <= sides; ++j) {
            const double tube = 2 * kPi * j / sides;
            const double r = ringRadius + tubeRadius * std::cos(tube);
            model.vertices.push_back({static_cast<float>(r * std::cos(ring)), static_cast<float>(r * std::sin(ring)),
                                      static_cast<float>(tubeRadius * std::sin(tube))});
            model.mapcoords.push_back({uRepeats * i / rings, static_cast<float>(j) / sides});
        }
    }
    addGridFaces(model, rings, sides);
    return model;
}

MeshModel makeTorusKnot(int p, int q, float tubeRadius, int segments, int sides)
{
    MeshModel model;
    model.objectName = "torus knot";
    const double step = 2 * kPi / segments;
    for (int i = 0; i <= segments; ++i) {
        const double t = step * i;
        const Point before = knotPoint(p, q, t - step);
        const Point centre = knotPoint(p, q, t);
        const Point after = knotPoint(p, q, t + step);
        // The curve bends everywhere, so its second difference gives a normal.
        const Point normal = normalised(after + before - 2 * centre);
        // The chord from before to after stands in for the tangent. The cross product makes the
        // binormal perpendicular to the normal, so each ring is a true circle of tubeRadius.
        const Point binormal = normalised(cross(after - before, normal));
        for (int j = 0; j <= sides; ++j) {
            const double angle = 2 * kPi * j / sides;
            const Point v = centre + tubeRadius * (std::cos(angle) * normal + std::sin(angle) * binormal);
            model.vertices.push_back({static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
            model.mapcoords.push_back({static_cast<float>(i) / segments, static_cast<float>(j) / sides});
        }
    }
    // Adds 2 * segments * sides faces: 512 segments with 64 sides make 65536, one more than
    // threeDsBytes accepts.
    addGridFaces(model, segments, sides);
    return model;
}
