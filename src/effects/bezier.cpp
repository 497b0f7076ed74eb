#include "effects/bezier.h"

// Power form of the cubic: fewer multiplications than the Bernstein form.
VECTOR PBez3D(const VECTOR* controlPoints, float t)
{
    const VECTOR& p0 = controlPoints[0];
    const VECTOR& p1 = controlPoints[1];
    const VECTOR& p2 = controlPoints[2];
    const VECTOR& p3 = controlPoints[3];
    const float t2 = t * t;
    const float t3 = t2 * t;
    const auto at = [t, t2, t3](float a, float b, float c, float d) {
        const float c1 = 3.0f * (b - a);
        const float c2 = 3.0f * (c - b) - c1;
        const float c3 = d - a - c1 - c2;
        return c3 * t3 + c2 * t2 + c1 * t + a;
    };
    return {at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y), at(p0.z, p1.z, p2.z, p3.z)};
}

// The parameter is accumulated step by step, so the last point lies a float
// rounding past t = 1, where the ribbon's strands have always ended.
void CompBez(const VECTOR* controlPoints, int n, VECTOR* out)
{
    const float step = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    float t = 0.0f;
    for (int k = 0; k < n; ++k) {
        out[k] = PBez3D(controlPoints, t);
        t += step;
    }
}
