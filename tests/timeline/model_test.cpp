// Model scenes drawn by the renderer: colour, transform, wire frame, blending
// and the sphere map.
#include "assets/gfx.h"
#include "script/scriptstore.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>

namespace {

// A square of side 2 in the xy plane, entered at position 0 of the model table.
void addSquareModel()
{
    auto model = std::make_unique<SObjects>();
    model->name = "square.3ds";
    model->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    model->polygons = {{0, 1, 2}, {0, 2, 3}};
    model->polygonCount = 2;
    MeshObject mesh;
    mesh.vertexCount = 4;
    mesh.polygonsHeld = 2;
    mesh.polygonCount = 2;
    model->meshes = {mesh};
    model->next = std::move(gfx.objects);
    gfx.objects = std::move(model);
}

// An untextured red square five units in front of the camera; it covers
// about 72 pixels either side of the centre.
CScene squareScene()
{
    CScene s{};
    s.type = 0;
    s.endTime = 10000;
    s.objectFrom = 0;
    s.maskFrom = 0;
    s.hasColor = true;
    s.colorFrom = {1, 0, 0};
    s.hasTranslate = true;
    s.translateFrom = {0, 0, -5};
    s.blendSrc = GL_SRC_ALPHA;
    s.blendDst = GL_ONE;
    return s;
}

class Model : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestWindow(640, 480);
        addSquareModel();
        script.scenes.clear();
    }
};

}  // namespace

TEST_F(Model, ColourAndTransformPlaceTheModel)
{
    struct Case {
        const char* name;
        VECTOR translate;
        VECTOR scale;
        int litX, darkX;
    };
    const Case cases[] = {
        {"in front of the camera", {0, 0, -5}, {1, 1, 1}, 320, 400},
        {"moved right", {2, 0, -5}, {1, 1, 1}, 464, 320},
        {"stretched", {0, 0, -5}, {2.5f, 1, 1}, 480, 520},
    };
    for (const Case& c : cases) {
        CScene s = squareScene();
        s.translateFrom = c.translate;
        s.hasScale = true;
        s.scaleFrom = c.scale;
        script.scenes = {s};
        glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
        drawFrameAt(0);
        EXPECT_TRUE(sameColor(readPixel(c.litX, 240), kRed)) << c.name;
        EXPECT_TRUE(sameColor(readPixel(c.darkX, 240), kBlack)) << c.name;
        GLfloat color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        EXPECT_FLOAT_EQ(color[1], 0.4f) << c.name << ": the colour is restored";
    }
}

TEST_F(Model, WireframeModelIsDrawnInLinesAndTheNextSceneFilled)
{
    CScene outline = squareScene();
    outline.wireframe = true;
    CScene filled = squareScene();
    filled.translateFrom = {0, -2.5f, -5};
    filled.colorFrom = {0, 1, 0};
    script.scenes = {outline, filled};
    drawFrameAt(0);
    EXPECT_TRUE(sameColor(readPixel(350, 220), kBlack)) << "inside the outline, off the diagonal";
    int litOnEdge = 0;
    for (int x = 240; x < 256; ++x)
        litOnEdge += sameColor(readPixel(x, 240), kRed) ? 1 : 0;
    EXPECT_GE(litOnEdge, 2) << "the left edge, three pixels wide";
    EXPECT_TRUE(sameColor(readPixel(320, 100), kGreen)) << "the next model is filled";
}

// The square's own texture coordinates are its x and y, the picture repeated
// once per unit. The sphere map gives it, from normals that point away from
// the centre, the picture once, turned half a turn: each side of the centre
// shows the other quarter.
TEST_F(Model, EnvmapLaysThePictureBySphereMap)
{
    struct Case {
        const char* name;
        bool envmap;
        Rgba leftOfCentre, rightOfCentre;
    };
    const Case cases[] = {
        {"own coordinates", false, kRed, kGreen},
        {"sphere map", true, kGreen, kRed},
    };
    const GLuint quarters = makeQuartersTexture({kRed, kGreen, kBlue, kYellow});
    for (const Case& c : cases) {
        CScene s = squareScene();
        s.colorFrom = {1, 1, 1};
        s.maskFrom = static_cast<int32_t>(quarters);
        s.envmap = c.envmap;
        script.scenes = {s};
        drawFrameAt(0);
        // At x = -0.75 and 0.75, y = 0.25 on the square.
        EXPECT_TRUE(sameColor(readPixel(266, 258), c.leftOfCentre)) << c.name;
        EXPECT_TRUE(sameColor(readPixel(374, 258), c.rightOfCentre)) << c.name;
    }
}

// A green square lies behind; the red one in front adds its light to it when
// blended, and covers it when not.
TEST_F(Model, BlendAddsTheModelToWhatLiesBehind)
{
    for (const bool blend : {false, true}) {
        CScene behind = squareScene();
        behind.translateFrom = {0, 0, -6};
        behind.colorFrom = {0, 1, 0};
        CScene front = squareScene();
        front.blend = blend;
        script.scenes = {behind, front};
        drawFrameAt(0);
        EXPECT_TRUE(sameColor(readPixel(320, 240), blend ? kYellow : kRed)) << "blend " << blend;
    }
}
