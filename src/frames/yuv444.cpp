#include "frames/yuv444.h"

#include <cmath>
#include <cstddef>

namespace {

// One output component: offset + r, g and b times their coefficients, in
// millionths, which the BT.601 coefficients are written in exactly.
struct Weights {
    int32_t offset, r, g, b;
};

constexpr Weights kY{16'000'000, 256'788, 504'129, 97'906};
constexpr Weights kCb{128'000'000, -148'223, -290'993, 439'216};
constexpr Weights kCr{128'000'000, 439'216, -367'788, -71'427};
constexpr int32_t kMillion = 1'000'000;

// The conversion in doubles that captures were first written with. At an
// exact half its own rounding decides, up or down, so those few colours
// take it to keep every byte as it was.
uint8_t roundedInDoubles(const Weights& w, double r, double g, double b)
{
    const double v = w.offset / 1e6 + w.r / 1e6 * r + w.g / 1e6 * g + w.b / 1e6 * b;
    return static_cast<uint8_t>(std::lround(v < 0 ? 0 : v > 255 ? 255 : v));
}

// Every result lies within 16..240, so the sum is positive and never needs
// clamping.
uint8_t component(const Weights& w, int32_t r, int32_t g, int32_t b)
{
    const int32_t millionths = w.offset + w.r * r + w.g * g + w.b * b + kMillion / 2;
    const int32_t rounded = millionths / kMillion;
    if (millionths - rounded * kMillion != 0)
        return static_cast<uint8_t>(rounded);
    return roundedInDoubles(w, r, g, b);
}

}  // namespace

void toYuv444(const FrameView& frame, std::vector<uint8_t>& planes)
{
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
    planes.resize(pixels * 3);
    uint8_t* y = planes.data();
    uint8_t* cb = y + pixels;
    uint8_t* cr = cb + pixels;
    // OpenGL's rows come bottom row first.
    for (int row = frame.height - 1; row >= 0; --row) {
        const uint8_t* src = frame.rgb + static_cast<std::size_t>(row) * frame.width * 3;
        for (int x = 0; x < frame.width; ++x, src += 3) {
            *y++ = component(kY, src[0], src[1], src[2]);
            *cb++ = component(kCb, src[0], src[1], src[2]);
            *cr++ = component(kCr, src[0], src[1], src[2]);
        }
    }
}
