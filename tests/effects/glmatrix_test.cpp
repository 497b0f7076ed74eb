// The ribbon's matrix products against the GL's own: every float the same,
// strand after strand, or the one-draw ribbon would move pixels.
#include "effects/glmatrix.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

// Both sides start from the same projection and apply the same turn 499 times, one for each strand
// after the first. Rounding errors pile up along the way, so a product that rounds differently
// from the GL's soon shows.
TEST(GlMatrix, TurnsAddUpExactlyAsGlRotatefDoes)
{
    openTestWindow(64, 64);
    glMatrixMode(GL_PROJECTION);
    struct Case {
        const char* name;
        float degrees;
        VECTOR axis;
    };
    const Case cases[] = {
        {"x axis", 4.0f, {1, 0, 0}},          {"y axis", -1.33f, {0, 1, 0}},
        {"z axis", 0.375f, {0, 0, 1}},        {"oblique", 2.5f, {0, 1, 1}},
        {"unnormalised", 1.333f, {0.3f, 1, 0.2f}}, {"zero axis", 0.9f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        glLoadIdentity();
        glRotatef(c.degrees, c.axis.x, c.axis.y, c.axis.z);
        // Read from an identity matrix, so it holds the bare rotation that multiply() then applies
        // on the right, as glRotatef does.
        const GlMatrix turn = currentGlMatrix();
        glLoadIdentity();
        glFrustum(-1.33, 1.33, -1, 1, 1.5, 10000);
        glTranslatef(1, -2, -45);
        glRotatef(-90, 0, 1, 0);
        GlMatrix ours = currentGlMatrix();
        for (int strand = 1; strand < 500; ++strand) {
            glRotatef(c.degrees, c.axis.x, c.axis.y, c.axis.z);
            ours = multiply(ours, turn);
            ASSERT_EQ(ours, currentGlMatrix()) << c.name << ", strand " << strand;
        }
    }
}
