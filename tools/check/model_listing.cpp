/*
 * Prints a short description of each model in the data folder that can be read. printModels picks
 * the models by kind and loads them one at a time; printModel sums up their parts, grows a Box
 * around the vertices and turns its centre and radius into a translate that brings the whole model
 * into view. The remaining helpers only format numbers and words for those lines.
 */
#include "model_listing.h"

#include "assets/dir.h"
#include "assets/modeltable.h"
#include "base/showpaths.h"
#include "base/viewfrustum.h"
#include "check/findingreport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Starts inside out, with low at the largest float and high at the smallest, so the first vertex
// taken sets both corners. Until then centre and radius mean nothing, which is why printModel
// returns early for a model without vertices.
struct Box {
    VECTOR low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    VECTOR high{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};

    void take(const VECTOR& v)
    {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    VECTOR centre() const { return {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2}; }
    // Half the box's diagonal, so the sphere around the centre reaches the corners: a box of 2 by
    // 4 by 4 has a diagonal of 6 and a radius of 3.
    double radius() const
    {
        return std::hypot(high.x - low.x, high.y - low.y, high.z - low.z) / 2;
    }
};

std::string number(double value)
{
    char text[32];
    // Values that are almost zero print as plain 0, which also avoids "-0" for a negated zero
    // coordinate.
    std::snprintf(text, sizeof text, "%.4g", std::abs(value) < 5e-5 ? 0.0 : value);
    return text;
}

std::string triple(double x, double y, double z)
{
    return number(x) + " " + number(y) + " " + number(z);
}

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The camera looks down -z through the show's frustum: at this distance the
// box's enclosing sphere fills the view's height, and it lies past the near
// plane.
double viewingDistance(double radius)
{
    // The sine, not the tangent, because the view's edge touches the sphere at a slant: with a
    // half angle of 30 degrees, a radius of 3 needs a distance of 6.
    const double halfAngle = std::atan(kFrustumHalfHeight / kNearPlane);
    return std::max(radius / std::sin(halfAngle), radius + kNearPlane);
}

std::string objectList(const SObjects& model)
{
    std::string list;
    for (const MeshObject& mesh : model.meshes)
        list += (list.empty() ? "" : ", ") + quoted(mesh.name) + " (" +
                counted(mesh.vertexCount, "vertex", "vertices") + ", " +
                counted(static_cast<std::size_t>(std::max(mesh.polygonCount, 0)), "face", "faces") + ")";
    return list;
}

void printModel(std::FILE* out, const std::string& name, const SObjects& model)
{
    // A negative polygon count is taken as no faces; cast to an unsigned size as it is, it would
    // become a huge number.
    std::size_t faces = 0;
    for (const MeshObject& mesh : model.meshes)
        faces += static_cast<std::size_t>(std::max(mesh.polygonCount, 0));
    std::fprintf(out, "%s: %s, %s, %s\n", dataPath(name).c_str(),
                 counted(model.meshes.size(), "object", "objects").c_str(),
                 counted(model.vertices.size(), "vertex", "vertices").c_str(), counted(faces, "face", "faces").c_str());
    if (model.vertices.empty())
        return;
    std::fprintf(out, "    objects: %s\n", objectList(model).c_str());
    Box box;
    for (const VECTOR& v : model.vertices)
        box.take(v);
    const VECTOR c = box.centre();
    std::fprintf(out, "    box: x %s to %s, y %s to %s, z %s to %s; centre %s\n", number(box.low.x).c_str(),
                 number(box.high.x).c_str(), number(box.low.y).c_str(), number(box.high.y).c_str(),
                 number(box.low.z).c_str(), number(box.high.z).c_str(), triple(c.x, c.y, c.z).c_str());
    const double distance = viewingDistance(box.radius());
    // Moves the centre to the origin, then away along -z: centre 1 2 3 at distance 10 gives -1 -2
    // -13.
    std::fprintf(out, "    in view, whole: translate %s\n", triple(-c.x, -c.y, -c.z - distance).c_str());
}

}  // namespace

void printModels(std::FILE* out, const DataFolder& data)
{
    for (const std::string& name : data.names()) {
        if (data.kindOf(name) != AssetKind::Model)
            continue;
        // A file that gives no model is passed over without a line here.
        if (const std::unique_ptr<SObjects> model = readModel(dataPath(name).c_str()))
            printModel(out, name, *model);
    }
}
