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
    for (float t : {0.0f, 0.25f, 0.8f, 1.0f})
        expectNear(PBez3D(kControlPoints, t), bernstein(kControlPoints, t), 1e-5f, "t = " + std::to_string(t));
    // (P0 + 3 P1 + 3 P2 + P3) / 8
    expectNear(PBez3D(kControlPoints, 0.5f), {4.5f, 0.75f, 1.125f}, 1e-5f, "half way");
    const VECTOR start = PBez3D(kControlPoints, 0.0f);
    EXPECT_EQ(start.x, 0.0f);
    EXPECT_EQ(start.z, -2.0f);
}

// Point k lies at t = k / 24. On the steep curve the point at t is 1e6 t^3,
// so the parameter's rounding shows: 24 float steps of 1/24 add up to
// 1.0000001, the float after 1, where t = 24 * step would be 1 exactly.
TEST(Bezier, CurvePointsAccumulateTheirParameter)
{
    std::array<VECTOR, 25> out{};
    CompBez(kControlPoints, 25, out.data());
    for (int k : {0, 1, 6, 12, 18, 24})
        expectNear(out[k], bernstein(kControlPoints, k / 24.0), 1e-4f, "point " + std::to_string(k));

    const VECTOR steep[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1e6f, 0, 0}};
    CompBez(steep, 25, out.data());
    EXPECT_NEAR(out[12].x, 125000.0f, 0.1f) << "half way";
    const double last = 1.0 + 1.0 / (1 << 23);
    EXPECT_NEAR(out[24].x, 1e6 * last * last * last, 0.1) << "the last point lies just past t = 1";
    EXPECT_GT(out[24].x, 1e6f + 0.25f);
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
