/*
 * Turns a shading function into a picture by averaging several samples inside each pixel. Colours
 * stay floating point through the sum and are rounded to bytes only when stored, three per pixel
 * without row padding.
 */
#include "picture.h"

#include <algorithm>

namespace {

constexpr int kSamples = 4;  // per side: enough to smooth hard shapes

uint8_t toByte(float value)
{
    // Clamping keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 gives 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Picture::Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}

void Picture::set(int x, int y, Color c)
{
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
}

Picture paint(int width, int height, const std::function<Color(float u, float v)>& shade)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of the sub-cells: 0.125, 0.375, 0.625 and 0.875
                    // of a pixel.
                    const float u = (x + (sx + 0.5f) / kSamples) / width;
                    const float v = (y + (sy + 0.5f) / kSamples) / height;
                    const Color c = shade(u, v);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            picture.set(x, y, scaled(sum, 1.0f / (kSamples * kSamples)));
        }
    }
    return picture;
}

Color mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color scaled(Color c, float factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}
