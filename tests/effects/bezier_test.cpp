// Cubic Bezier evaluation of the ribbon's strands.
#include "effects/bezier.h"

#include <gtest/gtest.h>

#include <array>

namespace {

const VECTOR kControlPoints[4] = {{0, 1, -2}, {3, 5, 0}, {6, -4, 1}, {9, 2, 8}};

VECTOR bernstein(const VECTOR* p, double t)
{
    const double u = 1 - t;
    const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    double x = 0, y = 0, z = 0;
    for (int i = 0; i < 4; ++i) {
        x += b[i] * p[i].x;
        y += b[i] * p[i].y;
        z += b[i] * p[i].z;
    }
    return {float(x), float(y), float(z)};
}

void expectNear(const VECTOR& got, const VECTOR& want, float tolerance, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace

TEST(Bezier, PointIsTheCubicOfItsFourControlPoints)
{
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
        expectNear(PBez3D(kControlPoints, t), bernstein(kControlPoints, t), 1e-5f, "t = " + std::to_string(t));
    const VECTOR start = PBez3D(kControlPoints, 0.0f);
    EXPECT_EQ(start.x, 0.0f);
    EXPECT_EQ(start.z, -2.0f);
}

TEST(Bezier, CurvePointsAccumulateTheirParameter)
{
    // A steep end makes the rounding of the accumulated parameter visible.
    const VECTOR steep[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1e6f, 0, 0}};
    std::array<VECTOR, 25> out{};
    CompBez(steep, 25, out.data());
    const float step = 1.0f / 24.0f;
    float t = 0.0f;
    for (int k = 0; k < 25; ++k) {
        const VECTOR want = PBez3D(steep, t);
        EXPECT_EQ(out[k].x, want.x) << "point " << k;
        t += step;
    }
    EXPECT_FLOAT_EQ(t - step, 1.0000001f) << "the last point lies just past t = 1";
    EXPECT_GT(out[24].x, PBez3D(steep, 1.0f).x);
}

TEST(Bezier, CountsBelowOneWriteNothing)
{
    const VECTOR sentinel{-7, -7, -7};
    for (int n : {0, -3}) {
        std::array<VECTOR, 4> out;
        out.fill(sentinel);
        CompBez(kControlPoints, n, out.data());
        for (const VECTOR& v : out)
            EXPECT_EQ(v.x, sentinel.x) << "n = " << n;
    }
    std::array<VECTOR, 2> one;
    one.fill(sentinel);
    CompBez(kControlPoints, 1, one.data());
    EXPECT_EQ(one[0].z, kControlPoints[0].z) << "a single point is the start";
    EXPECT_EQ(one[1].x, sentinel.x);
}
