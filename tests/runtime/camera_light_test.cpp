/*
 * Checks the camera's transform and the light's parameters against the state OpenGL reports back.
 * The fixture opens one window for the suite, because the GL calls need a current context. The
 * tests share the global camera and light objects as well as the GL state, so the camera tests
 * reset the camera before they start and again when they finish.
 */
#include "timeline/camera.h"
#include "timeline/light.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using Matrix = std::array<GLfloat, 16>;

// The projection matrix after camera.render() on an identity.
Matrix renderedCamera()
{
    glMatrixMode(GL_PROJECTION);
    // The camera multiplies its transform onto the current matrix, so starting from identity
    // leaves the camera's part alone to be read.
    glLoadIdentity();
    camera.render();
    Matrix m;
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
}

void expectMatrix(const Matrix& got, const Matrix& want, const char* name)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << name << " element " << i;
}

class CameraLight : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openTestWindow(); }
};

}  // namespace

TEST_F(CameraLight, CameraRenderBuildsTheViewTransform)
{
    const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    camera.init();
    expectMatrix(renderedCamera(), identity, "reset camera");

    camera.translate(1, 2, 3, false);
    // Column-major order puts the translation in elements 12 to 14. It is negated because the
    // world moves opposite to the camera.
    expectMatrix(renderedCamera(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}, "position (1, 2, 3)");

    camera.init();
    camera.rotate(VECTOR{90, 0, 0}, false);
    // -90 degrees about Y: x goes to z, z to -x (column-major).
    expectMatrix(renderedCamera(), {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}, "rotation (90, 0, 0)");
    camera.init();
}

TEST_F(CameraLight, TranslateAndRotateAddOrReplace)
{
    camera.init();
    camera.translate(VECTOR{1, 2, 3}, true);
    camera.translate(1, 1, 1, true);
    EXPECT_FLOAT_EQ(camera.position.x, 2);
    EXPECT_FLOAT_EQ(camera.position.z, 4);
    // Replacing gives y = 6; adding to the earlier 2 + 1 would give 9.
    camera.translate(5, 6, 7, false);
    EXPECT_FLOAT_EQ(camera.position.y, 6);
    camera.rotate(1, 2, 3, false);
    camera.rotate(VECTOR{1, 1, 1}, true);
    EXPECT_FLOAT_EQ(camera.rotation.x, 2);
    EXPECT_FLOAT_EQ(camera.rotation.z, 4);
    camera.init();
}

TEST_F(CameraLight, InitLightSendsOnlyFlaggedSlotsAndEnables)
{
    // Set in GL directly, past the light object, so a slot that initLight does not send still
    // shows 0.25 afterwards.
    const GLfloat marker[4] = {0.25f, 0.25f, 0.25f, 1};
    glLightfv(GL_LIGHT3, GL_AMBIENT, marker);
    glLightfv(GL_LIGHT3, GL_DIFFUSE, marker);

    light.setLight(3, 0, 0.9f, 0.8f, 0.7f, 1);
    float diffuse[4] = {0.1f, 0.2f, 0.3f, 1};
    light.setLight(3, 1, diffuse);
    // Clears only the flag of slot 1, the diffuse one; slot 0, ambient, stays flagged and is sent.
    light.unsetLight(3, 1);
    light.initLight(3);

    GLfloat got[4];
    glGetLightfv(GL_LIGHT3, GL_AMBIENT, got);
    EXPECT_FLOAT_EQ(got[0], 0.9f);
    EXPECT_FLOAT_EQ(got[2], 0.7f);
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, got);
    EXPECT_FLOAT_EQ(got[0], 0.25f) << "an unset slot sends nothing";
    EXPECT_FLOAT_EQ(light.paramValues[3][1][1], 0.2f) << "unsetLight keeps the stored values";
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));

    light.deinitLight(3);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    light.initLight(4);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT4)) << "no flag set: nothing sent, light still enabled";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
