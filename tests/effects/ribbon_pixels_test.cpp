// The ribbon's frame against the same strands sent one segment at a time in
// immediate mode, the way it used to be drawn: the pixels must not change.
#include "ribbon_reference.h"

#include "effects/ribbon.h"

#include "timeline/frustum.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A frame's set-up as the renderer makes it, with the ribbon scene's own
// blending on, then one ribbon and the pixels read back.
template <typename Draw>
std::vector<uint8_t> frame(bool blend, Draw draw)
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(3.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadFrustum();
    if (blend) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_BLEND);
    }
    draw();
    glDisable(GL_BLEND);
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

}  // namespace

TEST(RibbonPixels, EveryFrameMatchesTheSegmentBySegmentDrawing)
{
    openTestWindow(kWidth, kHeight);
    struct Case {
        const char* name;
        float angle;
        VECTOR rotate;
        VECTOR translate;
        bool blend;
    };
    const Case cases[] = {
        {"untwisted", 0, {1, 0, 0}, {0, 0, -45}, true},
        {"early twist", 37.5f, {1, 0, 0}, {0, 0, -45}, true},
        {"full twist", 400, {1, 0, 0}, {0, 0, -45}, true},
        {"oblique axis", 250, {0, 1, 1}, {0, 0, -40}, true},
        {"odd axis, unblended, close", 133.3f, {0.3f, 1, 0.2f}, {2, -1, -25}, false},
        {"zero axis", 90, {0, 0, 0}, {0, 0, -45}, true},
    };
    for (const Case& c : cases) {
        scene1 = CBezier{};
        scene1.angleFrom = c.angle;
        scene1.rotateFrom = c.rotate;
        scene1.translateFrom = c.translate;
        scene1.endTime = 1000;
        const std::vector<uint8_t> drawn = frame(c.blend, [] { scene1.Bezier(0); });
        const std::vector<uint8_t> reference = frame(c.blend, [] { drawRibbonSegmentBySegment(scene1); });
        ASSERT_FLOAT_EQ(scene1.angle, c.angle) << c.name;
        EXPECT_GT(differingBytes(reference, std::vector<uint8_t>(reference.size())), 10000) << c.name << ": blank";
        EXPECT_EQ(differingBytes(drawn, reference), 0) << c.name;
    }
}
