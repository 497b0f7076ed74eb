#include "effects/ribbon.h"

#include "effects/bezier.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

CBezier scene1;

namespace {

constexpr int kStrands = 500;         // dense enough to read as a surface
constexpr int kPointsPerStrand = 25;  // smooth curves at 24 segments
constexpr int kEndsPerStrand = 2 * (kPointsPerStrand - 1);
constexpr double kPi = 3.14159265358979323846;

using Color = std::array<float, 3>;
using Strand = std::array<VECTOR, kPointsPerStrand>;

// Each segment's two end points, segment after segment, for all strands:
// GL_LINES draws them as the separate two-point strips they always were.
// The arrays go to GL as they are, three packed floats a point.
static_assert(sizeof(VECTOR) == 3 * sizeof(float) && sizeof(Color) == 3 * sizeof(float));
constexpr std::size_t kSegmentEnds = std::size_t{kStrands} * kEndsPerStrand;

double strandAngle(int strand)
{
    return 2.0 * kPi * strand / kStrands;
}

// Strand at angle a around the cylinder; its far end swings with the scene angle.
Strand strandPoints(double a, float angle)
{
    const float y = static_cast<float>(10.0 * std::sin(a));
    const float z = static_cast<float>(10.0 * std::cos(a));
    const VECTOR controlPoints[4] = {
        {-10.0f, y, z},
        {-5.0f, y, z},
        {5.0f, y, z},
        {static_cast<float>(10.0 * std::cos(0.05 * angle) + 15.0), y,
         static_cast<float>(10.0 * std::cos(a) + 10.0 * std::cos(0.02 * angle))},
    };
    Strand points;
    CompBez(controlPoints, kPointsPerStrand, points.data());
    return points;
}

// Red and blue follow the strand's place on the cylinder; both are brightest
// in the middle of the strand.
Color pointColor(double a, int point)
{
    const double s = 0.5 + 0.5 * std::sin(point * kPi / kPointsPerStrand);
    return {static_cast<float>(0.5 * s * (1.0 + std::sin(a))), 0.0f,
            static_cast<float>(0.5 * s * (1.0 + std::cos(a)))};
}

// Writes points 0,1, 1,2, ..., 23,24 of one strand from `out` on.
template <typename T, typename PointValue>
void writeSegmentEnds(T* out, PointValue value)
{
    for (int j = 1; j < kPointsPerStrand; ++j) {
        *out++ = value(j - 1);
        *out++ = value(j);
    }
}

// The colours never change, so they are worked out once.
const std::vector<Color>& segmentColors()
{
    static const std::vector<Color> colors = [] {
        std::vector<Color> table(kSegmentEnds);
        for (int i = 0; i < kStrands; ++i) {
            const double a = strandAngle(i);
            writeSegmentEnds(&table[i * kEndsPerStrand], [a](int j) { return pointColor(a, j); });
        }
        return table;
    }();
    return colors;
}

// The strands' shapes at `angle`, in one buffer kept from frame to frame.
const std::vector<VECTOR>& segmentPoints(float angle)
{
    static std::vector<VECTOR> points(kSegmentEnds);
    for (int i = 0; i < kStrands; ++i) {
        const Strand strand = strandPoints(strandAngle(i), angle);
        writeSegmentEnds(&points[i * kEndsPerStrand], [&strand](int j) { return strand[j]; });
    }
    return points;
}

}  // namespace

// One draw per strand: the turn between strands stays GL's own matrix
// product, so every strand lands on exactly the pixels it always did.
void CBezier::Bezier(int32_t now)
{
    timeUpdate(now);
    typeUpdate();

    glPushMatrix();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glTranslatef(translateFrom.x, translateFrom.y, translateFrom.z);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);

    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, segmentPoints(angle).data());
    glColorPointer(3, GL_FLOAT, 0, segmentColors().data());
    const float twist = static_cast<float>(0.01 * angle);
    for (int i = 0; i < kStrands; ++i) {
        glDrawArrays(GL_LINES, i * kEndsPerStrand, kEndsPerStrand);
        // The turns add up: strand i lies i twists from strand 0.
        glRotatef(twist, rotateFrom.x, rotateFrom.y, rotateFrom.z);
    }
    glPopClientAttrib();

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
    glPopMatrix();
}
