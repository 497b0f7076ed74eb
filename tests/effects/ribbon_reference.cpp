/*
 * Draws 500 strands set around a circle of radius 10, each a cubic curve of 25 points sent as 24
 * separate line strips. The matrix gathers a small turn after each strand, so strand i is turned
 * by i * 0.01 * angle degrees. The caller's matrix, colour and blending are put back at the end.
 */
#include "ribbon_reference.h"

#include "effects/bezier.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void drawRibbonSegmentBySegment(const CScene& s)
{
    glPushMatrix();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glTranslatef(s.translateFrom.x, s.translateFrom.y, s.translateFrom.z);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 500; ++i) {
        const double a = 2.0 * kPi * i / 500;
        const float y = static_cast<float>(10.0 * std::sin(a));
        const float z = static_cast<float>(10.0 * std::cos(a));
        // Only the last point depends on the angle; at angle 0 it lies at x = 25 and z + 10.
        const VECTOR controlPoints[4] = {{-10.0f, y, z}, {-5.0f, y, z}, {5.0f, y, z},
                                         {static_cast<float>(10.0 * std::cos(0.05 * s.angle) + 15.0), y,
                                          static_cast<float>(10.0 * std::cos(a) + 10.0 * std::cos(0.02 * s.angle))}};
        VECTOR points[25];
        CompBez(controlPoints, 25, points);
        for (int j = 1; j < 25; ++j) {
            glBegin(GL_LINE_STRIP);
            for (int k : {j - 1, j}) {
                const double shade = 0.5 + 0.5 * std::sin(k * kPi / 25);
                glColor3f(static_cast<float>(0.5 * shade * (1.0 + std::sin(a))), 0.0f,
                          static_cast<float>(0.5 * shade * (1.0 + std::cos(a))));
                glVertex3f(points[k].x, points[k].y, points[k].z);
            }
            glEnd();
        }
        glRotatef(static_cast<float>(0.01 * s.angle), s.rotateFrom.x, s.rotateFrom.y, s.rotateFrom.z);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // The saved groups do not cover the texture and depth switches, so both stay on after this.
    glPopAttrib();
    glPopMatrix();
}
