/*
 * Turns a padded picture into a chain of RGBA levels. The rows are first packed, then resampled to
 * powers of two by an area filter if either side needs it, and from there halved until both sides
 * are 1. Filtering and halving work on the picture's own components; the four-byte form is only a
 * copy made for the output, so each halving starts from packed bytes. No state outlives a call.
 */
#include "platform/mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kTexelBytes = 4;

// A picture as GLU holds it while it works: rows packed, `components` bytes a texel.
struct Packed {
    int width;
    int height;
    int components;
    std::vector<unsigned char> bytes;

    // No bounds check: callers keep x, y and c in range. The cast makes the index arithmetic run
    // in size_t, so a large picture does not overflow int.
    unsigned char at(int x, int y, int c) const
    {
        return bytes[(static_cast<std::size_t>(y) * width + x) * components + c];
    }
};

// Strides are rounded up to the alignment, which must not be zero: three RGB texels take 9 bytes,
// and at alignment 4 the next row starts at (9 + 3) / 4 * 4 = 12. Only rowBytes are read from each
// row, so the last one needs no padding behind it.
Packed unpad(const unsigned char* pixels, int width, int height, int components, int alignment)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    const std::size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    Packed packed{width, height, components, {}};
    packed.bytes.reserve(rowBytes * height);
    for (int y = 0; y < height; ++y)
        packed.bytes.insert(packed.bytes.end(), pixels + y * stride, pixels + y * stride + rowBytes);
    return packed;
}

// With fewer than three components the first one is repeated as grey; without a fourth the texel
// is opaque.
MipLevel expandToRgba(const Packed& in)
{
    MipLevel level{in.width, in.height,
                   std::vector<unsigned char>(static_cast<std::size_t>(in.width) * in.height * kTexelBytes)};
    unsigned char* out = level.rgba.data();
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x, out += kTexelBytes) {
            out[0] = in.at(x, y, 0);
            out[1] = in.components >= 3 ? in.at(x, y, 1) : in.at(x, y, 0);
            out[2] = in.components >= 3 ? in.at(x, y, 2) : in.at(x, y, 0);
            out[3] = in.components == 4 ? in.at(x, y, 3) : 255;
        }
    return level;
}

// GLU's choice of size: the power of two nearest to the side, where a side of
// three times a power of two goes up.
int nearestPower(int value)
{
    // Shifts out low bits until 1 or 3 is left; 3 means the side is at least one and a half times
    // its leading power and goes up. 5 runs 5, 2, 1 and gives 4, while 6 runs 6, 3 and gives 2 * 4
    // = 8.
    int power = 1;
    for (unsigned v = static_cast<unsigned>(value);; v >>= 1, power *= 2) {
        if (v <= 1)
            return power;
        if (v == 3)
            return power * 4;
    }
}

// One output texel of GLU's box filter: the source area from (lowx, lowy) to
// (highx, highy), each an integer part and a fraction, summed in GLU's order
// in single precision: the edge rows and columns weighted by the part inside,
// then the whole texels.
struct Span {
    // Both ends are texel indices, and `high` is itself part of the span: highPart is how much of
    // that texel counts, lowPart how much of the `low` texel is left out.
    int low;
    float lowPart;
    int high;
    float highPart;
};

// Returns the weighted sum, not the mean; scale() divides it by the area. The cases differ in
// whether the span crosses a texel border in both directions, in one or in none.
float boxTotal(const Packed& in, const Span& x, const Span& y, int c)
{
    float total = 0;
    const auto texel = [&](int tx, int ty) { return static_cast<float>(in.at(tx, ty, c)); };
    if (y.high > y.low && x.high > x.low) {
        float yPart = 1 - y.lowPart;
        total += texel(x.low, y.low) * (yPart * (1 - x.lowPart));
        for (int l = x.low + 1; l < x.high; ++l)
            total += texel(l, y.low) * yPart;
        total += texel(x.high, y.low) * (yPart * x.highPart);
        yPart = y.highPart;
        total += texel(x.low, y.high) * (yPart * (1 - x.lowPart));
        for (int l = x.low + 1; l < x.high; ++l)
            total += texel(l, y.high) * yPart;
        total += texel(x.high, y.high) * (yPart * x.highPart);
        // The corners were added above, so the left and right columns take only the rows between
        // them.
        for (int m = y.low + 1; m < y.high; ++m)
            total += texel(x.low, m) * (1 - x.lowPart) + texel(x.high, m) * x.highPart;
    } else if (y.high > y.low) {
        // Both x ends lie in one texel, as happens when enlarging, so the weight is the distance
        // between the two fractions.
        const float xPart = x.highPart - x.lowPart;
        total += texel(x.low, y.low) * ((1 - y.lowPart) * xPart);
        for (int m = y.low + 1; m < y.high; ++m)
            total += texel(x.low, m) * xPart;
        total += texel(x.low, y.high) * (xPart * y.highPart);
    } else if (x.high > x.low) {
        const float yPart = y.highPart - y.lowPart;
        total += texel(x.low, y.low) * ((1 - x.lowPart) * yPart);
        for (int l = x.low + 1; l < x.high; ++l)
            total += texel(l, y.low) * yPart;
        total += texel(x.high, y.low) * (yPart * x.highPart);
    } else {
        total += texel(x.low, y.low) * ((y.highPart - y.lowPart) * (x.highPart - x.lowPart));
    }
    // Whole texels inside the border, weight 1; the loops are empty unless both spans reach over
    // more than two texels.
    for (int m = y.low + 1; m < y.high; ++m)
        for (int l = x.low + 1; l < x.high; ++l)
            total += texel(l, m);
    return total;
}

// Steps a span on by the scale's whole and fractional parts, as GLU does.
void advance(Span& span, int whole, float part)
{
    span.low = span.high;
    span.lowPart = span.highPart;
    span.high += whole;
    span.highPart += part;
    // A fraction of exactly 1 stays and means the whole `high` texel. From 5 texels to 4 the step
    // is 1.25, and the last span ends at texel 4 with fraction 1; carrying there would move `high`
    // to texel 5, past the row.
    if (span.highPart > 1) {
        span.highPart -= 1.0f;
        span.high++;
    }
}

// GLU's halving: the rounded mean of four texels, or the truncated mean of
// two once a side is 1.
Packed halvePacked(const Packed& in)
{
    // A side that has reached 1 stays 1 while the other goes on shrinking.
    const int width = std::max(in.width / 2, 1);
    const int height = std::max(in.height / 2, 1);
    Packed out{width, height, in.components,
               std::vector<unsigned char>(static_cast<std::size_t>(width) * height * in.components)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < in.components; ++c) {
                unsigned value;
                // With one side at 1, pairs are averaged along the other, so a 1x1 picture must
                // not come in here: its second texel does not exist. Texels 10 and 11 give 10; 10,
                // 11, 11 and 11 give (43 + 2) / 4 = 11.
                if (in.width == 1)
                    value = (in.at(0, 2 * y, c) + in.at(0, 2 * y + 1, c)) / 2u;
                else if (in.height == 1)
                    value = (in.at(2 * x, 0, c) + in.at(2 * x + 1, 0, c)) / 2u;
                else
                    value = (in.at(2 * x, 2 * y, c) + in.at(2 * x + 1, 2 * y, c) + in.at(2 * x, 2 * y + 1, c) +
                             in.at(2 * x + 1, 2 * y + 1, c) + 2u) / 4u;
                out.bytes[(static_cast<std::size_t>(y) * width + x) * in.components + c] =
                    static_cast<unsigned char>(value);
            }
    return out;
}

// GLU's scaling of unsigned bytes to the new size: a box filter whose sums
// are truncated, not rounded.
Packed scale(const Packed& in, int width, int height)
{
    if (in.width == width * 2 && in.height == height * 2)
        return halvePacked(in);
    Packed out{width, height, in.components,
               std::vector<unsigned char>(static_cast<std::size_t>(width) * height * in.components)};
    // Source texels per output texel, split into whole and fraction for advance(): 5 to 4 gives
    // 1.25, so 1 and 0.25; 3 to 4 gives 0.75, so 0 and 0.75.
    const float convy = static_cast<float>(in.height) / height;
    const float convx = static_cast<float>(in.width) / width;
    const int convyWhole = static_cast<int>(std::floor(convy));
    const int convxWhole = static_cast<int>(std::floor(convx));
    const float convyPart = convy - convyWhole;
    const float convxPart = convx - convxWhole;
    const float area = convx * convy;
    Span y{0, 0, convyWhole, convyPart};
    for (int i = 0; i < height; ++i) {
        if (y.high >= in.height)
            y.high = in.height - 1;
        Span x{0, 0, convxWhole, convxPart};
        for (int j = 0; j < width; ++j) {
            // The components are filtered independently, alpha like the colours. A mean of 12.8 is
            // stored as 12.
            for (int c = 0; c < in.components; ++c)
                out.bytes[(static_cast<std::size_t>(i) * width + j) * in.components + c] =
                    static_cast<unsigned char>(boxTotal(in, x, y, c) / area);
            advance(x, convxWhole, convxPart);
        }
        advance(y, convyWhole, convyPart);
    }
    return out;
}

}  // namespace

// An empty picture gives an empty list; otherwise the largest level comes first and 1x1 last.
std::vector<MipLevel> buildMipmaps(const unsigned char* pixels, int width, int height, int components,
                                   int alignment)
{
    std::vector<MipLevel> levels;
    if (width <= 0 || height <= 0)
        return levels;
    Packed level = unpad(pixels, width, height, components, alignment);
    const int powerWidth = nearestPower(width);
    const int powerHeight = nearestPower(height);
    // One side off a power of two is enough to send the whole picture through the filter.
    if (powerWidth != width || powerHeight != height)
        level = scale(level, powerWidth, powerHeight);
    levels.push_back(expandToRgba(level));
    // An 8x2 picture yields 8x2, 4x1, 2x1 and 1x1. The loop ends before halvePacked() could be
    // handed a 1x1 level.
    while (level.width > 1 || level.height > 1) {
        level = halvePacked(level);
        levels.push_back(expandToRgba(level));
    }
    return levels;
}
