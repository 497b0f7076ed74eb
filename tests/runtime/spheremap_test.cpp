// The browser's sphere map against the desktop's GL: the texture
// coordinates that Mesa generates, read back through its feedback mode,
// for vertices of models turned, moved and scaled as the engine places them.
#include "platform/spheremap.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct Placement {
    const char* name;
    float angle;
    std::array<float, 3> axis;
    std::array<float, 3> move;
    std::array<float, 3> scale;
};

// s and t of a vertex drawn by the desktop's GL with the sphere map on.
std::array<float, 2> desktopCoordinates(const std::array<float, 3>& position, const std::array<float, 3>& normal)
{
    std::vector<GLfloat> feedback(64);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR_TEXTURE, feedback.data());
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glNormal3f(normal[0], normal[1], normal[2]);
    glVertex3f(position[0], position[1], position[2]);
    glEnd();
    const GLint values = glRenderMode(GL_RENDER);
    // A point token, x y z, RGBA, then s t r q.
    if (values < 12 || feedback[0] != GL_POINT_TOKEN)
        return {-1, -1};
    return {feedback[8], feedback[9]};
}

TEST(SphereMap, GivesTheDesktopsTextureCoordinates)
{
    openTestWindow(64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glDisable(GL_LIGHTING);
    // The GL gives feedback texture coordinates only for a unit that textures.
    GLuint texture = 0;
    const unsigned char texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glEnable(GL_TEXTURE_2D);

    const Placement placements[] = {
        {"facing the eye", 0, {0, 0, 1}, {0, 0, -9}, {1, 1, 1}},
        {"turned", 40, {1, 0.5f, 0}, {0.5f, -1, -9}, {1, 1, 1}},
        {"scaled unevenly", 75, {0, 1, 0}, {-2, 1, -20}, {2, 0.5f, 1.5f}},
        {"turned right round", 180, {0.3f, 0.3f, 1}, {0, 0, -5}, {0.25f, 0.25f, 0.25f}},
    };
    const std::array<float, 3> positions[] = {{0, 0, 0}, {1, -1, 0.5f}, {-2, 3, 1}, {0.25f, 0.5f, -1}};
    const std::array<float, 3> normals[] = {{0, 0, 1}, {0, 1, 0}, {0.6f, 0, 0.8f}, {-0.3f, 0.4f, -0.5f}};
    for (const Placement& p : placements) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(p.move[0], p.move[1], p.move[2]);
        glRotatef(p.angle, p.axis[0], p.axis[1], p.axis[2]);
        glScalef(p.scale[0], p.scale[1], p.scale[2]);
        std::array<float, 16> modelview{};
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
        for (const auto& position : positions)
            for (const auto& normal : normals) {
                const std::array<float, 2> desktop = desktopCoordinates(position, normal);
                // Reflected straight back at the eye, the sphere map has no value.
                if (std::isnan(desktop[0]))
                    continue;
                const std::array<float, 2> ours = sphereMapCoordinates(modelview, position, normal);
                EXPECT_NEAR(ours[0], desktop[0], 1e-4) << p.name;
                EXPECT_NEAR(ours[1], desktop[1], 1e-4) << p.name;
            }
    }
}

}  // namespace
