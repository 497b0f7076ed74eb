// The Y4M planes against the conversion in doubles with llround that captures
// were first written with: every byte must stay the same.
#include "frames/yuv444.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

uint8_t clampByte(double v)
{
    return static_cast<uint8_t>(std::lround(v < 0 ? 0 : v > 255 ? 255 : v));
}

// The first conversion, as it was written.
std::array<uint8_t, 3> firstConversion(const uint8_t* rgb)
{
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    return {clampByte(16 + 0.256788 * r + 0.504129 * g + 0.097906 * b),
            clampByte(128 - 0.148223 * r - 0.290993 * g + 0.439216 * b),
            clampByte(128 + 0.439216 * r - 0.367788 * g - 0.071427 * b)};
}

// Every plane byte against the first conversion of its pixel; the input's
// bottom row is the planes' top row.
int mismatches(const Frame& frame)
{
    std::vector<uint8_t> planes;
    toYuv444(frame.view(), planes);
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
    EXPECT_EQ(planes.size(), pixels * 3);
    int count = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int x = 0; x < frame.width; ++x) {
            const std::size_t out = static_cast<std::size_t>(frame.height - 1 - row) * frame.width + x;
            const auto want = firstConversion(&frame.rgb[(static_cast<std::size_t>(row) * frame.width + x) * 3]);
            for (int plane = 0; plane < 3; ++plane)
                count += planes[plane * pixels + out] != want[plane];
        }
    }
    return count;
}

}  // namespace

// 4096 x 4096 pixels hold every colour once; an odd-sized frame of a few
// named colours checks the rows' order where each row differs.
TEST(Yuv444, EveryColourConvertsAsItFirstDid)
{
    Frame all{4096, 4096, std::vector<uint8_t>(std::size_t{3} << 24)};
    for (uint32_t colour = 0; colour < (1u << 24); ++colour) {
        all.rgb[colour * 3] = static_cast<uint8_t>(colour >> 16);
        all.rgb[colour * 3 + 1] = static_cast<uint8_t>(colour >> 8);
        all.rgb[colour * 3 + 2] = static_cast<uint8_t>(colour);
    }
    EXPECT_EQ(mismatches(all), 0);

    // Bottom row: black, white, red, green, blue; top row: yellow, cyan,
    // magenta, mid grey, nearly black.
    const Frame odd{5, 2, {0,   0,   0,   255, 255, 255, 255, 0,   0,   0,   255, 0,   0, 0, 255,
                           255, 255, 0,   0,   255, 255, 255, 0,   255, 128, 128, 128, 1, 2, 3}};
    EXPECT_EQ(mismatches(odd), 0);
    std::vector<uint8_t> planes;
    toYuv444(odd.view(), planes);
    EXPECT_EQ(planes[0], 210) << "Y of yellow: the top row comes first";
    EXPECT_EQ(planes[5], 16) << "Y of black";
    EXPECT_EQ(planes[10 + 5 + 1], 128) << "Cb of white";
}
