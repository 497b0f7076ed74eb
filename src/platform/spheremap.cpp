#include "platform/spheremap.h"

#include <cmath>

std::array<float, 2> sphereMapCoordinates(const std::array<float, 16>& m, const std::array<float, 3>& position,
                                          const std::array<float, 3>& normal)
{
    // The eye-space position, normalised.
    float u[3];
    for (int row = 0; row < 3; ++row)
        u[row] = m[row] * position[0] + m[4 + row] * position[1] + m[8 + row] * position[2] + m[12 + row];
    const float length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (length > 0)
        for (float& c : u)
            c /= length;
    // The normal goes by the inverse transpose of the upper 3x3; the engine
    // sets no GL_NORMALIZE, so it keeps its length.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], k = m[10];
    const float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    const float inv = det != 0 ? 1 / det : 0;
    // Rows of the inverse transpose are the cofactors over the determinant.
    const float n[3] = {
        ((e * k - f * h) * normal[0] - (d * k - f * g) * normal[1] + (d * h - e * g) * normal[2]) * inv,
        (-(b * k - c * h) * normal[0] + (a * k - c * g) * normal[1] - (a * h - b * g) * normal[2]) * inv,
        ((b * f - c * e) * normal[0] - (a * f - c * d) * normal[1] + (a * e - b * d) * normal[2]) * inv,
    };
    const float twoNu = 2 * (n[0] * u[0] + n[1] * u[1] + n[2] * u[2]);
    const float r[3] = {u[0] - n[0] * twoNu, u[1] - n[1] * twoNu, u[2] - n[2] * twoNu};
    float scale = r[0] * r[0] + r[1] * r[1] + (r[2] + 1) * (r[2] + 1);
    scale = scale != 0 ? 0.5f / std::sqrt(scale) : 0;
    return {r[0] * scale + 0.5f, r[1] * scale + 0.5f};
}
