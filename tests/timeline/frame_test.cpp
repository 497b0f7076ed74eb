// One frame of the renderer: set-up, the scene walk and what it leaves behind.
#include "effects/ribbon.h"
#include "script/scriptstore.h"
#include "timeline/camera.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Matrix = std::array<GLfloat, 16>;

// `which` is a query name such as GL_PROJECTION_MATRIX, not a matrix mode. The 16 values come back
// column by column, so elements 12 to 14 hold the translation.
Matrix matrixOf(GLenum which)
{
    Matrix m;
    glGetFloatv(which, m.data());
    return m;
}

// The frustum with the camera's view, built independently of the renderer.
Matrix frustumWithCamera()
{
    // This leaves GL_PROJECTION selected, so a caller that wants to check the matrix mode has to
    // read it before calling here. The push and pop keep the frame's own projection matrix intact
    // for comparison.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-1.33, 1.33, -1.0, 1.0, 1.5, 10000.0);
    // The camera multiplies its view onto the projection matrix just loaded, so the result holds
    // frustum and view together.
    camera.render();
    const Matrix m = matrixOf(GL_PROJECTION_MATRIX);
    glPopMatrix();
    return m;
}

void expectMatrix(const Matrix& got, const Matrix& want, const char* what)
{
    // The tolerance grows with the wanted value: 1e-4 for a wanted 0, about 0.0031 for a wanted
    // 30. A purely relative one would allow no error at all around zero.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f * (1 + std::abs(want[i]))) << what << ", element " << i;
}

void expectFrameState(const char* what)
{
    // Read first, because frustumWithCamera below selects GL_PROJECTION itself and would hide a
    // wrong mode.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION) << what;
    expectMatrix(matrixOf(GL_PROJECTION_MATRIX), frustumWithCamera(), what);
    // The view belongs to the projection matrix, so the modelview matrix has to come out of a
    // frame as plain identity.
    const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(matrixOf(GL_MODELVIEW_MATRIX), identity, what);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << what;
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << what;
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << what;
    // The query writes two values, front and back, so the array needs room for both.
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL) << what;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S)) << what;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestWindow(640, 480);
        script.scenes.clear();
        // A moved and turned camera makes the view differ from identity; a frame that left it out
        // would fail the matrix comparison.
        camera.translate(1, 2, 30, false);
        camera.rotate(10, 20, 5, false);
    }
};

}  // namespace

TEST_F(Frame, EmptyListClearsAndLoadsTheFrustumWithTheCamera)
{
    // The first frame turns the centre white, so black in the second one proves that the frame was
    // cleared.
    script.scenes = {imageLayer(makeTexture(8, 8, kWhite), 640, 480)};
    drawFrameAt(0);
    ASSERT_TRUE(sameColor(readPixel(320, 240), kWhite));
    script.scenes.clear();
    drawFrameAt(20000);
    EXPECT_TRUE(sameColor(readPixel(320, 240), kBlack));
    expectFrameState("after an empty frame");
    GLfloat lineWidth = 0;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    EXPECT_FLOAT_EQ(lineWidth, 3.0f);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GLint hint = 0;
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);
}

TEST_F(Frame, EveryKindOfSceneLeavesTheFrameStateAsItFoundIt)
{
    CScene layer = imageLayer(makeTexture(8, 8, kWhite), 64, 64);
    layer.hasRotate = true;
    layer.angleFrom = 30;
    layer.rotateFrom = {0, 0, 1};
    CScene stateful = layer;
    stateful.type = 100;
    // The copies carry blending, wire frame and sphere mapping at once, each of which switches on
    // GL state that expectFrameState wants off again.
    stateful.blend = stateful.wireframe = stateful.envmap = true;
    CScene ribbon = stateful;
    ribbon.sceneKind = 1;
    CScene model = layer;
    model.type = 0;
    model.objectFrom = -1;
    model.hasTranslate = model.hasScale = true;
    model.translateFrom = {5, 5, 5};
    model.scaleFrom = {2, 2, 2};
    script.scenes = {layer, stateful, ribbon, model, layer};
    drawFrameAt(0);
    expectFrameState("after every kind of scene");
}

TEST_F(Frame, FinishedScenesAreRemovedUndrawnAndTemplatesStay)
{
    const GLuint white = makeTexture(8, 8, kWhite);
    // Ends at 500, well before the frame at 1000, and would cover the whole window in white if it
    // were drawn.
    CScene finished = imageLayer(white, 640, 480);
    finished.track = 9;
    finished.endTime = 500;
    CScene finishedTemplate = finished;
    finishedTemplate.track = 8;
    // `insync` marks a template, which stays in the list although its end time has passed.
    finishedTemplate.insync = true;
    CScene unknownKind = finished;
    unknownKind.track = 7;
    unknownKind.sceneKind = 5;
    unknownKind.endTime = 2000;
    // Finished scenes stand on both sides of the template, so removing one must neither skip nor
    // take its neighbour. The distinct tracks show which records survive and in what order.
    script.scenes = {finished, finishedTemplate, finished, unknownKind};

    drawFrameAt(1000);
    EXPECT_TRUE(sameColor(readPixel(320, 240), kBlack)) << "nothing finished or unknown is drawn";
    ASSERT_EQ(script.scenes.size(), 2u);
    EXPECT_EQ(script.scenes[0].track, 8);
    EXPECT_EQ(script.scenes[1].track, 7);

    // The end time is exclusive: at exactly 2000 the scene of unknown kind is over and leaves the
    // list like the others.
    drawFrameAt(2000);
    ASSERT_EQ(script.scenes.size(), 1u);
    EXPECT_EQ(script.scenes[0].track, 8);
}

TEST_F(Frame, RibbonEntryDrawsTheRibbonSceneForItsOwnTime)
{
    // Undoes the fixture's camera move, so that the ribbon 80 units ahead lies in view.
    camera.init();
    scene1 = CBezier{};
    scene1.translateFrom = {0, 0, -80};
    scene1.rotateFrom = {1, 0, 0};
    scene1.endTime = 10000;
    CScene entry{};
    entry.sceneKind = 1;
    entry.endTime = 1000;  // the entry's own time decides; scene1's is longer
    script.scenes = {entry};
    drawFrameAt(500);
    // Samples every eighth pixel of the middle row, 80 in all.
    int lit = 0;
    for (int x = 0; x < 640; x += 8)
        lit += readPixel(x, 240) != kBlack;
    EXPECT_GT(lit, 10) << "strands cross the middle of the screen";
    // The entry ends here while scene1 would run on to 10000, so an empty list shows whose time
    // counts.
    drawFrameAt(1000);
    EXPECT_TRUE(script.scenes.empty());
}
