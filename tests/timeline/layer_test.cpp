// Image layers drawn by the real renderer, read back from the shown frame.
#include "script/scriptstore.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>

namespace {

class Layer : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestWindow(640, 480);
        // The script is global, so scenes of an earlier test would otherwise be drawn here too.
        script.scenes.clear();
        // Only now is there a GL context to make a texture in.
        white = makeTexture(256, 128, kWhite);
    }

    GLuint white = 0;
};

struct Rect {
    int x1, y1, x2, y2;  // lower left inclusive, upper right exclusive
};

// Lit just inside the lower left and upper right corners, dark just outside
// where the screen goes on.
void expectLitExactly(const Rect& r, const Rgba& lowerLeft, const Rgba& upperRight, const char* name)
{
    // The upper right corner is exclusive, so its last lit pixel is one less in x and y. For {10,
    // 20, 266, 148} that is (265, 147).
    EXPECT_TRUE(sameColor(readPixel(r.x1, r.y1), lowerLeft)) << name << ": lower left";
    EXPECT_TRUE(sameColor(readPixel(r.x2 - 1, r.y2 - 1), upperRight)) << name << ": upper right";
    // At the left or bottom edge of the window there is no pixel outside to read. The right and
    // upper sides have no such guard, so a rectangle passed in must end before x 640 and y 480.
    if (r.x1 > 0) {
        EXPECT_TRUE(sameColor(readPixel(r.x1 - 1, r.y1), kBlack)) << name << ": left of it";
    }
    if (r.y1 > 0) {
        EXPECT_TRUE(sameColor(readPixel(r.x1, r.y1 - 1), kBlack)) << name << ": below it";
    }
    EXPECT_TRUE(sameColor(readPixel(r.x2, r.y2 - 1), kBlack)) << name << ": right of it";
    EXPECT_TRUE(sameColor(readPixel(r.x2 - 1, r.y2), kBlack)) << name << ": above it";
}

void expectLitExactly(const Rect& r, const Rgba& color, const char* name)
{
    expectLitExactly(r, color, color, name);
}

}  // namespace

// The picture's four quarters differ, so the corners also show it upright,
// not mirrored, and sampled at all.
TEST_F(Layer, PlacementFromCentreMoveAndScaleShowsThePictureUpright)
{
    struct Case {
        const char* name;
        bool center;
        bool hasMove;
        POINT2 moveFrom, moveTo;
        bool hasScale;
        VECTOR scale;
        Rect quad;
    };
    // Centred: (640 - 256) / 2 = 192 and (480 - 128) / 2 = 176. Scaling keeps the layer's own
    // centre in place: halved to 128x64 after a move to (100, 50), the corner shifts in by a
    // quarter of the size, to 100 + 64 = 164 and 50 + 32 = 82.
    const Case cases[] = {
        {"centred", true, false, {}, {}, false, {}, {192, 176, 448, 304}},
        {"centred and doubled about its centre", true, false, {}, {}, true, {2, 2, 1}, {64, 112, 576, 368}},
        {"move replaces the centre", true, true, {10, 20}, {10, 20}, false, {}, {10, 20, 266, 148}},
        {"neither: lower left corner", false, false, {}, {}, false, {}, {0, 0, 256, 128}},
        {"moved and halved", false, true, {100, 50}, {100, 50}, true, {0.5f, 0.5f, 1}, {164, 82, 292, 146}},
        {"moving, half way at 5 s", false, true, {0, 0}, {200, 100}, false, {}, {100, 50, 356, 178}},
    };
    const GLuint quarters = makeQuartersTexture({kRed, kGreen, kBlue, kYellow});
    for (const Case& c : cases) {
        CScene s = imageLayer(quarters, 256, 128);
        s.center = c.center;
        s.hasMove = c.hasMove;
        s.moveFrom = c.moveFrom;
        s.moveTo = c.moveTo;
        // True for the moving case alone; the others hold their start position for the whole
        // scene.
        s.moveHasTo = c.moveFrom.x != c.moveTo.x;
        s.hasScale = c.hasScale;
        s.scaleFrom = c.scale;
        script.scenes = {s};
        // Half of the layer's 10 s, so the move from (0, 0) to (200, 100) stands at (100, 50).
        drawFrameAt(5000);
        // Blue is the picture's lower left quarter and green its upper right. Flipped upside down,
        // the same corners would show red and yellow.
        expectLitExactly(c.quad, kBlue, kGreen, c.name);
    }
}

TEST_F(Layer, MaskIsDrawnFirstWithTheLayersBlending)
{
    struct Case {
        const char* name;
        int32_t blendSrc, blendDst;
        Rgba color;
    };
    // Replacing tells the order: with the mask drawn last, red would remain. Adding tells that
    // both are drawn, since red plus green at full alpha gives yellow.
    const Case cases[] = {
        {"replacing: the picture lies over its mask", GL_ONE, GL_ZERO, kGreen},
        {"adding: both quads are drawn", GL_SRC_ALPHA, GL_ONE, kYellow},
    };
    const GLuint mask = makeTexture(64, 64, kRed);
    const GLuint picture = makeTexture(64, 64, kGreen);
    for (const Case& c : cases) {
        CScene s = imageLayer(picture, 64, 64);
        s.hasMask = true;
        s.maskFrom = static_cast<int32_t>(mask);
        s.blendSrc = c.blendSrc;
        s.blendDst = c.blendDst;
        s.hasMove = true;
        // Away from the window's edges, so all four outer sides are checked.
        s.moveFrom = {100, 100};
        script.scenes = {s};
        drawFrameAt(0);
        expectLitExactly({100, 100, 164, 164}, c.color, c.name);
    }
}

TEST_F(Layer, LaterScenesInTheListLieOnTop)
{
    const std::pair<int32_t, Rgba> layers[] = {{3, kRed}, {2, kGreen}, {1, kBlue}};
    int x = 0;
    for (const auto& [track, color] : layers) {
        CScene s = imageLayer(makeTexture(64, 64, color), 200, 100);
        s.track = track;
        s.blendSrc = GL_ONE;
        s.blendDst = GL_ZERO;
        s.hasMove = true;
        // Each layer is 200 wide and starts 100 right of the one before. Tracks 3 and 2 overlap
        // from x 100 to 200, tracks 2 and 1 from 200 to 300, and the probes at 150 and 250 fall in
        // these overlaps.
        s.moveFrom = {static_cast<float>(x), 0};
        x += 100;
        // Put into the list directly, already from highest to lowest track; the frame draws in
        // list order.
        script.scenes.push_back(s);
    }
    drawFrameAt(0);
    EXPECT_TRUE(sameColor(readPixel(50, 50), kRed));
    EXPECT_TRUE(sameColor(readPixel(150, 50), kGreen)) << "track 2 over track 3";
    EXPECT_TRUE(sameColor(readPixel(250, 50), kBlue)) << "track 1 over track 2";
}

TEST_F(Layer, ColourAndOpacityTintTheLayer)
{
    struct Case {
        const char* name;
        bool hasColor, hasOpacity;
        Rgba shown;
    };
    // With the target factor zero the result is colour times alpha: 255 * 0.25 = 63.75, shown as
    // 64, and half of that, 32, for green.
    const Case cases[] = {
        {"colour without opacity is opaque", true, false, {255, 128, 0, 255}},
        {"colour with opacity", true, true, {64, 32, 0, 255}},
        {"opacity alone is white", false, true, {64, 64, 64, 255}},
        {"neither keeps the current colour", false, false, kWhite},
    };
    for (const Case& c : cases) {
        CScene s = imageLayer(white, 256, 128);
        s.blendDst = GL_ZERO;  // alpha shows as brightness on black
        s.hasColor = c.hasColor;
        s.colorFrom = {1.0f, 0.5f, 0.0f};
        s.hasOpacity = c.hasOpacity;
        s.opacityFrom = 0.25f;
        script.scenes = {s};
        // The case without colour and opacity is drawn in whatever colour is current, so it has to
        // be a known one.
        glColor4f(1, 1, 1, 1);
        drawFrameAt(0);
        EXPECT_TRUE(sameColor(readPixel(10, 10), c.shown)) << c.name;
    }
}

TEST_F(Layer, FadesFromItsStartToItsEndOpacity)
{
    CScene s = imageLayer(white, 256, 128);
    s.blendDst = GL_ZERO;
    s.hasOpacity = s.opacityHasTo = true;
    s.opacityFrom = 0.0f;
    s.opacityTo = 1.0f;
    script.scenes = {s};
    // Three quarters through the 10 s the opacity is 0.75, and 255 * 0.75 = 191.25.
    drawFrameAt(7500);
    EXPECT_TRUE(sameColor(readPixel(10, 10), {191, 191, 191, 255}));
}

TEST_F(Layer, AngleTurnsTheLayerAboutTheScreenCentre)
{
    // The layer covers x and y from 0 to 100. Half a turn about (320, 240) takes (x, y) to (640 -
    // x, 480 - y), so (50, 50) lands on (590, 430).
    CScene s = imageLayer(white, 100, 100);
    s.hasRotate = true;
    s.angleFrom = 180;
    s.rotateFrom = {0, 0, 1};
    script.scenes = {s};
    drawFrameAt(0);
    EXPECT_TRUE(sameColor(readPixel(590, 430), kWhite)) << "the lower left corner turned to the upper right";
    EXPECT_TRUE(sameColor(readPixel(50, 50), kBlack));
}

TEST_F(Layer, WireframeDrawsOutlinesForItsSceneOnly)
{
    CScene outline = imageLayer(white, 256, 128);
    outline.wireframe = true;
    outline.hasMove = true;
    outline.moveFrom = {0, 300};
    CScene filled = imageLayer(white, 256, 128);
    // The outlined scene comes first, so a line mode left switched on would leave the filled one
    // hollow at its centre.
    script.scenes = {outline, filled};
    drawFrameAt(0);
    EXPECT_TRUE(sameColor(readPixel(0, 360), kWhite)) << "left edge of the outline";
    // The middle of a layer that reaches from y 300 to 428.
    EXPECT_TRUE(sameColor(readPixel(128, 364), kBlack)) << "inside the outline";
    EXPECT_TRUE(sameColor(readPixel(128, 64), kWhite)) << "the next scene is filled again";
}

TEST_F(Layer, MissingPictureShrinksToOnePixel)
{
    CScene s = imageLayer(white, -1, -1);
    s.objectFrom = -1;
    s.center = true;
    script.scenes = {s};
    drawFrameAt(0);
    // The quad covers the single pixel (319, 239); its neighbours on all four sides have to stay
    // dark.
    expectLitExactly({319, 239, 320, 240}, kWhite, "one pixel left of and below the centre");
}
