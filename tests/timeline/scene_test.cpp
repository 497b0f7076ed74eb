// The scene record: timing, interpolation, updates and the definition copy.
#include "script/scene.h"


#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// Tests set just the members they are about and count on the flags left alone being false, so
// that, for example, an end value without its HasTo flag is ignored.
CScene zeroScene()
{
    CScene s{};
    return s;
}

CScene withTimes(int32_t start, int32_t end)
{
    CScene s = zeroScene();
    s.startTime = start;
    s.endTime = end;
    return s;
}

// Sets the progress directly instead of through timeUpdate, so interpolation can be tested at
// exact values. It runs backwards: 1 is the start of the scene, 0 its end.
CScene withRemaining(float remaining)
{
    CScene s = zeroScene();
    s.remaining = remaining;
    return s;
}

// Needs a current GL context, so the test has to open its window first.
std::array<GLfloat, 4> currentColor()
{
    std::array<GLfloat, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

}  // namespace

TEST(SceneTiming, RemainingFallsFromOneAtStartToZeroAtEnd)
{
    struct Case {
        const char* name;
        int32_t start, end, now;
        float remaining;
    };
    // The value is (end - now) / (end - start): (3000 - 0) / 2000 = 1.5 before the start, -1000 /
    // 2000 = -0.5 after the end. A step of no length has to give 0 rather than divide by zero. In
    // the last case the length is 2^32 - 1, which does not fit in 32 bits, so the subtraction
    // needs a wider type.
    const Case cases[] = {
        {"at the start", 1000, 3000, 1000, 1.0f},
        {"half way", 1000, 3000, 2000, 0.5f},
        {"at the end", 1000, 3000, 3000, 0.0f},
        {"before the start, unclamped", 1000, 3000, 0, 1.5f},
        {"after the end, unclamped", 1000, 3000, 4000, -0.5f},
        {"a step of no length is over", 2000, 2000, 2000, 0.0f},
        {"no length, later frame", 2000, 2000, 2500, 0.0f},
        {"times at the ends of the clock", INT32_MIN, INT32_MAX, 0, 0.5f},
    };
    for (const Case& c : cases) {
        CScene s = withTimes(c.start, c.end);
        s.timeUpdate(c.now);
        EXPECT_FLOAT_EQ(s.remaining, c.remaining) << c.name;
    }
}

TEST(SceneTiming, IntegerInterpolationTruncatesTowardZero)
{
    struct Case {
        int32_t from, to;
        float remaining;
        int32_t value;
    };
    // The value is to + (from - to) * remaining with the fraction cut off. From 1 to 10 at 0.05
    // gives 9.55, so 9. From -1 to 5 at 0.9 gives -0.4, so 0, where rounding down would give -1.
    // At 1.5 the value runs past the start: 7 - 4 * 1.5 = 1. The last pair spans more than an
    // int32_t can hold.
    const Case cases[] = {
        {1, 10, 1.0f, 1},   {1, 10, 0.5f, 5},  {1, 10, 0.05f, 9}, {1, 10, 0.0f, 10},
        {-1, 5, 0.9f, 0},   {10, 1, 0.1f, 1},  {10, 1, 0.12f, 2}, {3, 7, 1.5f, 1},
        {INT32_MIN, INT32_MAX, 1.0f, INT32_MIN},
    };
    for (const Case& c : cases) {
        const CScene s = withRemaining(c.remaining);
        EXPECT_EQ(s.valuePosition(c.from, c.to), c.value)
            << c.from << " to " << c.to << " at " << c.remaining;
    }
}

TEST(SceneTiming, FloatInterpolationMovesFromStartToEnd)
{
    // Values outside 0 to 1 are carried on, not clamped: at -0.25 the way from -2 to 6 has reached
    // 8.
    for (float remaining : {1.0f, 0.75f, 0.5f, 0.0f, -0.25f}) {
        const CScene s = withRemaining(remaining);
        EXPECT_FLOAT_EQ(s.valuePosition(0.0f, 1.0f), 1.0f - remaining);
        EXPECT_FLOAT_EQ(s.valuePosition(-2.0f, 6.0f), 6.0f - 8.0f * remaining);
    }
}

TEST(SceneTiming, RunningDependsOnSyncAndTemplateFlags)
{
    struct Case {
        const char* name;
        bool sync, insync;
        int32_t endTime, syncEndTime;
        bool running;
    };
    const int32_t now = 5000;
    // A sync scene is judged by syncEndTime alone; its endTime is just the end of the current
    // step, and even the template flag does not stop it. Without sync, a template does not run
    // whatever its times, and an ordinary scene runs while now is before endTime. Both ends are
    // exclusive, as 5000 against 5000 shows.
    const Case cases[] = {
        {"ordinary, before its end", false, false, 5001, 0, true},
        {"ordinary, at its end", false, false, 5000, 0, false},
        {"sync, step over but scene alive", true, false, 1000, 9000, true},
        {"sync, scene over but step alive", true, false, 9000, 5000, false},
        {"sync template still runs as a sync scene", true, true, 0, 9000, true},
        {"template never runs", false, true, 9000, 9000, false},
    };
    for (const Case& c : cases) {
        CScene s = zeroScene();
        s.sync = c.sync;
        s.insync = c.insync;
        s.endTime = c.endTime;
        s.syncEndTime = c.syncEndTime;
        EXPECT_EQ(s.isRunning(now), c.running) << c.name;
    }
}

TEST(SceneUpdate, TypeUpdateInterpolatesOnlyWhatHasAnEndValue)
{
    CScene s = withRemaining(0.5f);
    s.objectFrom = 10, s.objectTo = 20, s.objectHasTo = true;
    // maskHasTo stays false, so the end value 8 must be ignored, as must opacityTo below.
    s.maskFrom = 4, s.maskTo = 8;
    s.angleFrom = 0, s.angleTo = 90, s.angleHasTo = true;
    s.rotateFrom = {0, 0, 1}, s.rotateTo = {1, 0, 0}, s.rotateHasTo = true;
    s.opacityFrom = 0.25f, s.opacityTo = 1.0f;
    s.colorFrom = {0, 0, 0}, s.colorTo = {1, 0.5f, 0.25f}, s.colorHasTo = true;
    // Turns the From and To pairs into the current values that drawing uses. Halfway, the object
    // id is 20 - 10 * 0.5 = 15.
    s.typeUpdate();
    EXPECT_EQ(s.objectId, 15);
    EXPECT_EQ(s.maskId, 4) << "no end value: the start value";
    EXPECT_FLOAT_EQ(s.angle, 45);
    // The axis is interpolated component by component and not brought back to length 1: halfway
    // from z to x it is (0.5, 0, 0.5).
    EXPECT_FLOAT_EQ(s.rotateAxis.x, 0.5f);
    EXPECT_FLOAT_EQ(s.rotateAxis.z, 0.5f);
    EXPECT_FLOAT_EQ(s.opacity, 0.25f) << "no end value: the start value";
    EXPECT_FLOAT_EQ(s.color.r, 0.5f);
    EXPECT_FLOAT_EQ(s.color.g, 0.25f);
    EXPECT_FLOAT_EQ(s.color.b, 0.125f);
}

TEST(SceneUpdate, ImageUpdateMovesAndScales)
{
    // A quarter remaining means three quarters done: x is 400 - 400 * 0.25 = 300 and y is 300 -
    // 200 * 0.25 = 250.
    CScene s = withRemaining(0.25f);
    s.moveFrom = {0, 100}, s.moveTo = {400, 300}, s.moveHasTo = true;
    s.scaleFrom = {2, 2, 1}, s.scaleTo = {4, 4, 4};
    // hasMove and hasScale are not set here, so imgUpdate has to work out the current position and
    // scale without regard to them.
    s.imgUpdate();
    EXPECT_FLOAT_EQ(s.move.x, 300);
    EXPECT_FLOAT_EQ(s.move.y, 250);
    EXPECT_FLOAT_EQ(s.scale.x, 2) << "no end value: the start value";
    EXPECT_FLOAT_EQ(s.scale.z, 1);
}

TEST(SceneUpdate, ModelColourFollowsColourAndOpacityFlags)
{
    openTestWindow();
    struct Case {
        const char* name;
        bool hasColor, hasOpacity;
        std::array<GLfloat, 4> color;
    };
    // Differs from every other expected colour, so a call that sets the colour when it should not
    // is noticed.
    const std::array<GLfloat, 4> untouched{0.1f, 0.2f, 0.3f, 0.4f};
    const Case cases[] = {
        {"colour and opacity", true, true, {0.5f, 0.25f, 1.0f, 0.75f}},
        {"colour alone is opaque", true, false, {0.5f, 0.25f, 1.0f, 1.0f}},
        {"opacity alone is white", false, true, {1.0f, 1.0f, 1.0f, 0.75f}},
        {"neither leaves the colour alone", false, false, untouched},
    };
    for (const Case& c : cases) {
        CScene s = withRemaining(1.0f);
        s.hasColor = c.hasColor;
        s.hasOpacity = c.hasOpacity;
        // objUpdate reads the current colour and opacity, which typeUpdate normally works out
        // beforehand; the test puts them in directly.
        s.color = {0.5f, 0.25f, 1.0f};
        s.opacity = 0.75f;
        // The GL colour outlives each call, so without this reset the last case would see the
        // colour of the one before.
        glColor4fv(untouched.data());
        s.objUpdate();
        const auto got = currentColor();
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], c.color[i]) << c.name << ", component " << i;
        // Without an opacity of its own the scene's stored value is overwritten as well: the 0.75
        // set above becomes 1.
        if (!c.hasOpacity) {
            EXPECT_FLOAT_EQ(s.opacity, 1.0f) << c.name;
        }
    }
}

TEST(SceneUpdate, ModelTransformIsTranslateThenRotateThenScale)
{
    openTestWindow();
    CScene s = withRemaining(0.5f);
    s.hasTranslate = s.hasRotate = s.hasScale = true;
    s.translateFrom = {0, 0, 0}, s.translateTo = {20, 0, -10}, s.translateHasTo = true;
    // Angle and axis go in as current values because typeUpdate makes those, while objUpdate
    // itself interpolates translation and scale from their From and To members.
    s.angle = 90, s.rotateAxis = {0, 0, 1};
    s.scaleFrom = {2, 3, 4};
    // objUpdate multiplies onto the selected matrix. Starting from identity in the projection
    // matrix, what is read back is the model transform alone.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    s.objUpdate();
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // Column-major T(10,0,-5) * Rz(90) * S(2,3,4): x axis goes to +y, scaled by 2.
    const GLfloat want[16] = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 10, 0, -5, 1};
    // The cosine of 90 degrees need not come out as exactly zero in floating point, hence a
    // tolerance. Elements 12 to 14 hold the unscaled translation (10, 0, -5); scaling applied
    // before it would change them.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], want[i], 1e-5) << "element " << i;
}

namespace {

// Every member set to a value derived from `seed`, so two records differ everywhere.
CScene distinct(int seed)
{
    CScene s;
    // A flag has two values, so two records differ in their flags only if one seed is odd and the
    // other even.
    const bool flag = seed % 2 != 0;
    // A member added to CScene has to join one of the lists in this function, and a check in the
    // copy test below, or its copying goes untested.
    for (bool* b : {&s.blend, &s.envmap, &s.wireframe, &s.rotateHasTo, &s.translateHasTo,
                    &s.scaleHasTo, &s.moveHasTo, &s.colorHasTo, &s.angleHasTo, &s.objectHasTo,
                    &s.opacityHasTo, &s.hasRotate, &s.hasTranslate, &s.hasScale, &s.hasMove,
                    &s.hasColor, &s.hasOpacity, &s.hasMask, &s.maskHasTo, &s.sync, &s.insync,
                    &s.center})
        *b = flag;
    // Numbers run on through all lists without repeating: seed 1 uses 101 to 121 for the integers
    // and goes on to 170 in the floats, below the 201 where seed 2 begins. A member copied from
    // the wrong neighbour therefore shows up too.
    int32_t n = seed * 100;
    for (int32_t* i : {&s.duration, &s.startTime, &s.endTime, &s.syncEndTime, &s.track, &s.type,
                       &s.objectId, &s.objectFrom, &s.objectTo, &s.maskId, &s.maskFrom, &s.maskTo,
                       &s.blendSrc, &s.blendDst, &s.width, &s.height, &s.syncTrack, &s.syncIndex,
                       &s.nextSyncTime, &s.sceneKind, &s.line})
        *i = ++n;
    float f = static_cast<float>(n);
    for (float* x : {&s.opacity, &s.opacityFrom, &s.opacityTo, &s.angle, &s.angleFrom, &s.angleTo,
                     &s.remaining})
        *x = ++f;
    // Braces evaluate their elements from left to right, so the repeated increments are well
    // defined.
    for (COLOR* c : {&s.color, &s.colorFrom, &s.colorTo})
        *c = {++f, ++f, ++f};
    for (VECTOR* v : {&s.rotateAxis, &s.rotateFrom, &s.rotateTo, &s.scale, &s.scaleFrom, &s.scaleTo,
                      &s.translate, &s.translateFrom, &s.translateTo})
        *v = {++f, ++f, ++f};
    for (POINT2* p : {&s.move, &s.moveFrom, &s.moveTo})
        *p = {++f, ++f};
    return s;
}

}  // namespace

TEST(SceneCopy, TakesDefinitionsAndKeepsSyncPlaceSizeAndCurrentValues)
{
    // Neighbouring seeds, one odd and one even, so that flags differ as well as numbers.
    const CScene src = distinct(1);
    const CScene own = distinct(2);
    // Starting from a duplicate of `own`, each member checked below must hold either the source's
    // value or its own old one, which tells copied from kept.
    CScene s = own;
    s.copy(src);

    // Definitions come from the source.
    for (bool CScene::*b : {&CScene::blend, &CScene::envmap, &CScene::wireframe, &CScene::rotateHasTo,
                            &CScene::translateHasTo, &CScene::scaleHasTo, &CScene::moveHasTo,
                            &CScene::colorHasTo, &CScene::angleHasTo, &CScene::objectHasTo,
                            &CScene::opacityHasTo, &CScene::hasRotate, &CScene::hasTranslate,
                            &CScene::hasScale, &CScene::hasMove, &CScene::hasColor, &CScene::hasOpacity,
                            &CScene::hasMask, &CScene::maskHasTo, &CScene::center})
        EXPECT_EQ(s.*b, src.*b);
    // Start, end and duration count as part of the definition and are copied, unlike the sync
    // times checked further down.
    for (int32_t CScene::*i : {&CScene::sceneKind, &CScene::startTime, &CScene::endTime, &CScene::duration,
                               &CScene::track, &CScene::type, &CScene::blendSrc, &CScene::blendDst,
                               &CScene::objectFrom, &CScene::objectTo, &CScene::maskFrom, &CScene::maskTo})
        EXPECT_EQ(s.*i, src.*i);
    for (float CScene::*f : {&CScene::opacityFrom, &CScene::opacityTo, &CScene::angleFrom, &CScene::angleTo})
        EXPECT_EQ(s.*f, src.*f);
    EXPECT_EQ(s.colorFrom.g, src.colorFrom.g);
    EXPECT_EQ(s.colorTo.b, src.colorTo.b);
    EXPECT_EQ(s.moveFrom.x, src.moveFrom.x);
    EXPECT_EQ(s.moveTo.y, src.moveTo.y);
    for (VECTOR CScene::*v : {&CScene::translateFrom, &CScene::translateTo, &CScene::scaleFrom,
                              &CScene::scaleTo, &CScene::rotateFrom, &CScene::rotateTo})
        EXPECT_EQ((s.*v).z, (src.*v).z);

    // Sync place, image size and current values stay the record's own.
    EXPECT_EQ(s.sync, own.sync);
    EXPECT_EQ(s.insync, own.insync);
    for (int32_t CScene::*i : {&CScene::syncTrack, &CScene::syncIndex, &CScene::nextSyncTime,
                               &CScene::syncEndTime, &CScene::width, &CScene::height, &CScene::objectId,
                               &CScene::maskId, &CScene::line})
        EXPECT_EQ(s.*i, own.*i);
    // Current values are results that timeUpdate and typeUpdate work out from the definition, so
    // copy leaves them alone.
    for (float CScene::*f : {&CScene::remaining, &CScene::opacity, &CScene::angle})
        EXPECT_EQ(s.*f, own.*f);
    EXPECT_EQ(s.color.r, own.color.r);
    EXPECT_EQ(s.move.y, own.move.y);
    for (VECTOR CScene::*v : {&CScene::rotateAxis, &CScene::scale, &CScene::translate})
        EXPECT_EQ((s.*v).x, (own.*v).x);
}
