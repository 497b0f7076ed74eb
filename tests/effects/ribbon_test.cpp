// The Bezier ribbon, caught in OpenGL's feedback mode: every line segment
// with its coordinates and colours, exactly as the effect sends it.
#include "effects/ribbon.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kStrands = 500;
constexpr int kSegments = 24;
constexpr double kPi = 3.14159265358979323846;
constexpr float kExtent = 100;  // feedback space: the ribbon fits well inside

// A position in the ribbon's coordinates with its colour; alpha is dropped.
struct Vertex {
    double x, y, z;
    float r, g, b;
};

struct Segment {
    Vertex from, to;
};

// Window coordinates equal to the coordinates the ribbon works in.
void loadIdentitySpace()
{
    // The viewport undoes the scaling of glOrtho: x = 25 becomes 0.25 and then -100 + 1.25 * 100 =
    // 25 again. The projection stays the current matrix, so the ribbon's own moves and turns are
    // applied to it.
    glViewport(-kExtent, -kExtent, 2 * kExtent, 2 * kExtent);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kExtent, kExtent, -kExtent, kExtent, -kExtent, kExtent);
}

Vertex readVertex(const float*& p)
{
    // Feedback depth runs from 0 to 1 against the direction of z, so it is turned back here: z =
    // 25 arrives as 0.375, and 100 * (1 - 0.75) = 25.
    Vertex v{p[0], p[1], kExtent * (1.0 - 2.0 * p[2]), p[3], p[4], p[5]};
    // A GL_3D_COLOR vertex takes seven floats: three coordinates and four colour values.
    p += 7;
    return v;
}

std::vector<Segment> drawRibbonInFeedback(int32_t now = 0)
{
    // A line takes 15 floats, its token and two vertices of seven. The buffer has to be set before
    // feedback mode is entered.
    std::vector<GLfloat> buffer(kStrands * kSegments * 15 + 64);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    scene1.Bezier(now);
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer overflowed; the loop then does not run and the segment count fails in the caller.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<Segment> segments;
    for (const float* p = buffer.data(); p < buffer.data() + used;) {
        const float token = *p++;
        // The reset token marks the first segment of a strip, the plain one those that follow, so
        // both are expected.
        EXPECT_TRUE(token == GL_LINE_RESET_TOKEN || token == GL_LINE_TOKEN) << "token " << token;
        const Vertex from = readVertex(p);
        segments.push_back({from, readVertex(p)});
    }
    return segments;
}

struct Point {
    double x, y, z;
};

// Where a point of the ribbon's own space lands: translated by translateFrom,
// turned -90 degrees about y, then `turn` degrees about the x axis.
Point placed(Point p, Point translate, double turn)
{
    // The steps run in the reverse order of the GL calls, as the last matrix applied meets the
    // point first. Strand 0 starts at (-10, 0, 10); without a turn it goes to (-10, 0, -10) and,
    // moved by (1, 2, 3), to (-9, 2, -7).
    const double c = std::cos(turn * kPi / 180), s = std::sin(turn * kPi / 180);
    p = {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
    p = {-p.z, p.y, p.x};
    return {p.x + translate.x, p.y + translate.y, p.z + translate.z};
}

void expectAt(const Vertex& v, const Point& want, const std::string& what)
{
    EXPECT_NEAR(v.x, want.x, 2e-3) << what;
    EXPECT_NEAR(v.y, want.y, 2e-3) << what;
    EXPECT_NEAR(v.z, want.z, 2e-2) << what;  // depth has less precision
}

class Ribbon : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestWindow(640, 480);
        loadIdentitySpace();
        // scene1 is shared by the tests, so each one starts from a fresh scene and sets only what
        // it needs.
        scene1 = CBezier{};
        scene1.translateFrom = {1, 2, 3};
        scene1.endTime = 1000;
    }
};

}  // namespace

// With angle 0 the axis has no effect, and the last control point is at x = 10 + 15 = 25 and z =
// 10 cos a + 10.
TEST_F(Ribbon, WithoutAnAngleEveryStrandEndsOnTheCylinder)
{
    scene1.rotateFrom = {0, 0, 1};
    const auto segments = drawRibbonInFeedback();
    ASSERT_EQ(segments.size(), size_t{kStrands * kSegments});
    for (int i : {0, 1, 125, 250, 499}) {
        const double a = 2 * kPi * i / kStrands;
        // Strand i owns the 24 segments from i * 24 on.
        const Segment& first = segments[i * kSegments];
        const Segment& last = segments[i * kSegments + kSegments - 1];
        const std::string strand = "strand " + std::to_string(i);
        expectAt(first.from, placed({-10, 10 * std::sin(a), 10 * std::cos(a)}, {1, 2, 3}, 0), strand + " start");
        expectAt(last.to, placed({25, 10 * std::sin(a), 10 * std::cos(a) + 10}, {1, 2, 3}, 0), strand + " end");
    }
}

TEST_F(Ribbon, SegmentsJoinAndCarryTheColoursOfTheirPoints)
{
    const auto segments = drawRibbonInFeedback();
    ASSERT_EQ(segments.size(), size_t{kStrands * kSegments});
    struct Case {
        int strand, point;
        float red, blue;
    };
    // The brightness at points 0, 12 and 24. Strand 125 is a quarter round, where the sine is 1
    // and the cosine 0, so red gets the full shade and blue half of it; at strand 250 blue falls
    // to 0.
    const double s0 = 0.5;
    const double s12 = 0.5 + 0.5 * std::sin(12 * kPi / 25);
    const double s24 = 0.5 + 0.5 * std::sin(24 * kPi / 25);
    const Case cases[] = {
        {0, 0, float(0.5 * s0), float(s0)},      {0, 12, float(0.5 * s12), float(s12)},
        {125, 0, float(s0), float(0.5 * s0)},    {125, 12, float(s12), float(0.5 * s12)},
        {250, 24, float(0.5 * s24), 0.0f},
    };
    for (const Case& c : cases) {
        const int base = c.strand * kSegments;
        // Point 24 starts no segment, so it is read as the end of the last one.
        const Vertex& v = c.point < kSegments ? segments[base + c.point].from : segments[base + kSegments - 1].to;
        const std::string what = "strand " + std::to_string(c.strand) + ", point " + std::to_string(c.point);
        EXPECT_NEAR(v.r, c.red, 1e-6) << what;
        EXPECT_EQ(v.g, 0.0f) << what;
        EXPECT_NEAR(v.b, c.blue, 1e-6) << what;
    }
    for (int j = 1; j < kSegments; ++j) {
        const Vertex& end = segments[j - 1].to;
        const Vertex& start = segments[j].from;
        // Compared exactly, because both segments should send the very same point.
        EXPECT_EQ(end.x, start.x) << "segment " << j;
        EXPECT_EQ(end.r, start.r) << "segment " << j;
    }
}

TEST_F(Ribbon, AnimatedAngleTwistsTheStrandsOneAfterAnother)
{
    scene1.angleFrom = 0;
    scene1.angleTo = 200;
    scene1.angleHasTo = true;
    scene1.rotateFrom = {1, 0, 0};
    // Half way: angle 100, so each strand turns 1 degree more.
    const auto segments = drawRibbonInFeedback(500);
    ASSERT_EQ(segments.size(), size_t{kStrands * kSegments});
    EXPECT_FLOAT_EQ(scene1.angle, 100);
    for (int i : {0, 90, 250, 499}) {
        const double a = 2 * kPi * i / kStrands;
        const std::string strand = "strand " + std::to_string(i);
        expectAt(segments[i * kSegments].from, placed({-10, 10 * std::sin(a), 10 * std::cos(a)}, {1, 2, 3}, i),
                 strand + " start");
        // The last control point at angle 100, before the strand's own turn of i degrees is added.
        const Point end{10 * std::cos(0.05 * 100) + 15, 10 * std::sin(a), 10 * std::cos(a) + 10 * std::cos(0.02 * 100)};
        expectAt(segments[i * kSegments + kSegments - 1].to, placed(end, {1, 2, 3}, i), strand + " end");
    }
}

TEST_F(Ribbon, RestoresColourBlendingAndMatrixAndLeavesTexturesAndDepthOn)
{
    // The state is set to unusual values, and textures and depth testing are switched off, so that
    // a state left alone by chance cannot look like one restored or switched on.
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    std::array<GLfloat, 16> before, after;
    // The projection is the current matrix since loadIdentitySpace(), so this is the one the
    // ribbon changes.
    glGetFloatv(GL_PROJECTION_MATRIX, before.data());

    scene1.rotateFrom = {0, 1, 0};
    scene1.angleFrom = 40;
    scene1.Bezier(0);

    std::array<GLfloat, 4> color;
    glGetFloatv(GL_CURRENT_COLOR, color.data());
    EXPECT_FLOAT_EQ(color[0], 0.1f);
    EXPECT_FLOAT_EQ(color[3], 0.4f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_DST_COLOR);
    EXPECT_EQ(dst, GL_ZERO);
    glGetFloatv(GL_PROJECTION_MATRIX, after.data());
    EXPECT_EQ(before, after);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
