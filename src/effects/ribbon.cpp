#include "effects/ribbon.h"

#include "effects/bezier.h"
#include "effects/glmatrix.h"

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
// The arrays go to GL as they are: four packed floats a point, three a colour.
static_assert(sizeof(ClipPoint) == 4 * sizeof(float) && sizeof(Color) == 3 * sizeof(float));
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

// The GL's rotation of `degrees` about `axis`, read back from the GL so that
// its sines, its normalising of the axis and its zero axis are the GL's own.
// Leaves the identity as the current matrix.
GlMatrix glRotation(float degrees, const VECTOR& axis)
{
    glLoadIdentity();
    glRotatef(degrees, axis.x, axis.y, axis.z);
    const GlMatrix rotation = currentGlMatrix();
    glLoadIdentity();
    return rotation;
}

// Every strand's points placed by `placement`, each strand turned by `twist`
// more than the one before: the matrices and points the GL would have made
// with one glRotatef after each strand, in one buffer kept from frame to frame.
const std::vector<ClipPoint>& placedSegmentEnds(float angle, GlMatrix placement, const GlMatrix& twist)
{
    static std::vector<ClipPoint> ends(kSegmentEnds);
    for (int i = 0; i < kStrands; ++i) {
        const Strand strand = strandPoints(strandAngle(i), angle);
        std::array<ClipPoint, kPointsPerStrand> placed;
        for (int j = 0; j < kPointsPerStrand; ++j)
            placed[j] = transform(placement, strand[j]);
        writeSegmentEnds(&ends[i * kEndsPerStrand], [&placed](int j) { return placed[j]; });
        placement = multiply(placement, twist);
    }
    return ends;
}

}  // namespace

// One draw for all strands: the points are placed here exactly as the GL
// would place them, strand after strand, and sent with the identity as the
// current matrix. The model-view matrix is the identity throughout the show,
// so the current matrix holds the whole transform.
void CBezier::Bezier(int32_t now)
{
    timeUpdate(now);
    typeUpdate();

    glPushMatrix();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glTranslatef(translateFrom.x, translateFrom.y, translateFrom.z);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    const GlMatrix placement = currentGlMatrix();
    const GlMatrix twist = glRotation(static_cast<float>(0.01 * angle), rotateFrom);

    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, placedSegmentEnds(angle, placement, twist).data());
    glColorPointer(3, GL_FLOAT, 0, segmentColors().data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(kSegmentEnds));
    glPopClientAttrib();

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
    glPopMatrix();
}
