#include "platform/mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kTexelBytes = 4;

MipLevel expandToRgba(const unsigned char* pixels, int width, int height, int components, int alignment)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    const std::size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    MipLevel level{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * kTexelBytes)};
    unsigned char* out = level.rgba.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = pixels + y * stride;
        for (int x = 0; x < width; ++x, in += components, out += kTexelBytes) {
            out[0] = in[0];
            out[1] = components >= 3 ? in[1] : in[0];
            out[2] = components >= 3 ? in[2] : in[0];
            out[3] = components == 4 ? in[3] : 255;
        }
    }
    return level;
}

// GLU's choice of size: the power of two nearest to the side, where a side of
// three times a power of two goes up.
int nearestPower(int value)
{
    int power = 1;
    for (unsigned v = static_cast<unsigned>(value);; v >>= 1, power *= 2) {
        if (v <= 1)
            return power;
        if (v == 3)
            return power * 4;
    }
}

// GLU's box filter for a shrinking or growing scale of unsigned bytes: each
// texel of the new size averages the source area it covers, weighted by the
// part of each source texel inside it.
MipLevel scale(const MipLevel& in, int width, int height)
{
    MipLevel out{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * kTexelBytes)};
    const float convy = static_cast<float>(in.height) / height;
    const float convx = static_cast<float>(in.width) / width;
    const auto at = [&](int x, int y, int c) {
        return static_cast<float>(in.rgba[(static_cast<std::size_t>(y) * in.width + x) * kTexelBytes + c]);
    };
    for (int i = 0; i < height; ++i) {
        const float lowy = i * convy;
        const float highy = lowy + convy;
        for (int j = 0; j < width; ++j) {
            const float lowx = j * convx;
            const float highx = lowx + convx;
            for (int c = 0; c < kTexelBytes; ++c) {
                float total = 0;
                float area = 0;
                for (int y = static_cast<int>(lowy); y < highy && y < in.height; ++y) {
                    const float ypart = std::min<float>(highy, y + 1) - std::max<float>(lowy, y);
                    for (int x = static_cast<int>(lowx); x < highx && x < in.width; ++x) {
                        const float part = ypart * (std::min<float>(highx, x + 1) - std::max<float>(lowx, x));
                        total += at(x, y, c) * part;
                        area += part;
                    }
                }
                out.rgba[(static_cast<std::size_t>(i) * width + j) * kTexelBytes + c] =
                    static_cast<unsigned char>(total / area + 0.5f);
            }
        }
    }
    return out;
}

MipLevel halve(const MipLevel& in)
{
    const int width = std::max(in.width / 2, 1);
    const int height = std::max(in.height / 2, 1);
    MipLevel out{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * kTexelBytes)};
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(in.rgba[(static_cast<std::size_t>(y) * in.width + x) * kTexelBytes + c]);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < kTexelBytes; ++c) {
                unsigned value;
                if (in.width == 1)
                    value = (at(0, 2 * y, c) + at(0, 2 * y + 1, c)) / 2;
                else if (in.height == 1)
                    value = (at(2 * x, 0, c) + at(2 * x + 1, 0, c)) / 2;
                else
                    value = (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                             at(2 * x + 1, 2 * y + 1, c) + 2) / 4;
                out.rgba[(static_cast<std::size_t>(y) * width + x) * kTexelBytes + c] =
                    static_cast<unsigned char>(value);
            }
    return out;
}

}  // namespace

std::vector<MipLevel> buildMipmaps(const unsigned char* pixels, int width, int height, int components,
                                   int alignment)
{
    std::vector<MipLevel> levels;
    if (width <= 0 || height <= 0)
        return levels;
    MipLevel level = expandToRgba(pixels, width, height, components, alignment);
    const int powerWidth = nearestPower(width);
    const int powerHeight = nearestPower(height);
    if (powerWidth != width || powerHeight != height)
        level = scale(level, powerWidth, powerHeight);
    levels.push_back(std::move(level));
    while (levels.back().width > 1 || levels.back().height > 1)
        levels.push_back(halve(levels.back()));
    return levels;
}
