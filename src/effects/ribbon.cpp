#include "effects/ribbon.h"

#include "effects/bezier.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

CBezier scene1;

namespace {

constexpr int kStrands = 500;         // dense enough to read as a surface
constexpr int kPointsPerStrand = 25;  // smooth curves at 24 segments
constexpr double kPi = 3.14159265358979323846;

using Strand = std::array<VECTOR, kPointsPerStrand>;
using StrandColors = std::array<std::array<float, 3>, kPointsPerStrand>;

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
StrandColors strandColors(double a)
{
    StrandColors colors;
    for (int j = 0; j < kPointsPerStrand; ++j) {
        const double s = 0.5 + 0.5 * std::sin(j * kPi / kPointsPerStrand);
        colors[j] = {static_cast<float>(0.5 * s * (1.0 + std::sin(a))), 0.0f,
                     static_cast<float>(0.5 * s * (1.0 + std::cos(a)))};
    }
    return colors;
}

// Separate two-point strips, one per segment.
void drawStrand(const Strand& points, const StrandColors& colors)
{
    for (int j = 1; j < kPointsPerStrand; ++j) {
        glBegin(GL_LINE_STRIP);
        for (int k : {j - 1, j}) {
            glColor3f(colors[k][0], colors[k][1], colors[k][2]);
            glVertex3f(points[k].x, points[k].y, points[k].z);
        }
        glEnd();
    }
}

}  // namespace

void CBezier::Bezier(int32_t now)
{
    timeUpdate(now);
    typeUpdate();

    glPushMatrix();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glTranslatef(translateFrom.x, translateFrom.y, translateFrom.z);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);

    const float twist = static_cast<float>(0.01 * angle);
    for (int i = 0; i < kStrands; ++i) {
        const double a = 2.0 * kPi * i / kStrands;
        drawStrand(strandPoints(a, angle), strandColors(a));
        // The turns add up: strand i lies i twists from strand 0.
        glRotatef(twist, rotateFrom.x, rotateFrom.y, rotateFrom.z);
    }

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
    glPopMatrix();
}
