/*
 * Computes the show's pictures from formulas, with no image input. Each one is a shading function
 * over u and v, which paint() samples and averages, so hard in-or-out tests still come out with
 * smooth edges. The title differs in that it looks its letters up in a small glyph table. Finished
 * pictures are collected with their file names in one list for the caller to write.
 */
#include "pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

constexpr float kPi = 3.14159265f;
constexpr Color kBlackColor{0, 0, 0};

// 5 × 7 letters of the title, one string per row.
using Glyph = std::array<const char*, 7>;
// A title may use only the letters listed here, since the lookup with at() throws for others.
const std::map<char, Glyph> kGlyphs = {
    {'V', {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'M', {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}},
    {'I', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"}},
    {'X', {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"}},
};

// Is (u, v) inside a letter of `text`, laid out across the middle of the picture?
bool inTitle(const std::string& text, float u, float v, float widthToHeight)
{
    // Each letter takes five cells plus one of gap, with no gap after the last: six letters give
    // 35 cells, each 0.024 of the width.
    const float cellsWide = text.size() * 6.0f - 1.0f;
    const float cell = 0.84f / cellsWide;        // the title fills 84% of the width
    // With a width four times the height, a cell of 0.024 in u becomes 0.096 in v.
    const float cellV = cell * widthToHeight;  // square cells on a wide picture
    const float left = 0.08f;
    const float top = 0.5f - 3.5f * cellV;
    // floor keeps places just left of the title negative; a plain cast would round -0.5 to 0 and
    // count it as the first column.
    const int column = static_cast<int>(std::floor((u - left) / cell));
    const int row = static_cast<int>(std::floor((v - top) / cellV));
    if (column < 0 || row < 0 || row >= 7 || column >= static_cast<int>(cellsWide))
        return false;
    const int letter = column / 6;
    const int x = column % 6;
    // Column 5 of each group of six is the gap, and testing it first avoids reading past the
    // glyph's row.
    return x < 5 && kGlyphs.at(text[letter])[row][x] == 'X';
}

Picture title()
{
    const int w = 256, h = 64;
    const float widthToHeight = static_cast<float>(w) / h;
    return paint(w, h, [widthToHeight](float u, float v) {
        if (!inTitle("VORMIX", u, v, widthToHeight))
            return kBlackColor;
        return mix({1.0f, 0.75f, 0.2f}, {0.9f, 0.2f, 0.6f}, v);
    });
}

Picture rings()
{
    return paint(256, 256, [](float u, float v) {
        // Doubled so that d is 1 where the circle touches the picture's sides; the corners lie
        // beyond and stay black.
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        if (d > 1)
            return kBlackColor;
        // Runs through nine full waves from centre to rim, between 0 and 1.
        const float band = 0.5f + 0.5f * std::cos(d * 9 * 2 * kPi);
        const Color hue{0.5f + 0.5f * std::cos(d * 6), 0.5f + 0.5f * std::cos(d * 6 + 2), 0.5f + 0.5f * std::cos(d * 6 + 4)};
        // The factor 1 - d fades the rings to black at the rim, so the circle has no hard edge.
        return scaled(hue, band * (1 - d));
    });
}

Picture plasma()
{
    return paint(256, 256, [](float u, float v) {
        const float x = u * 2 * kPi, y = v * 2 * kPi;
        const float p = std::sin(x * 2) + std::sin(y * 3) + std::sin((x + y) * 1.5f) + std::sin(std::hypot(x - kPi, y - kPi) * 2);
        // The four sines add up to between -4 and 4, which this maps to -kPi to kPi, one full turn
        // of the colour waves.
        const float t = p * 0.25f * kPi;
        return Color{0.5f + 0.5f * std::sin(t), 0.3f + 0.3f * std::sin(t + 2), 0.6f + 0.4f * std::sin(t + 4)};
    });
}

// The mask of the plasma layer: a soft round spot.
Picture glow()
{
    return paint(256, 256, [](float u, float v) {
        const float d = std::min(1.0f, std::hypot(u - 0.5f, v - 0.5f) * 2);
        // Squaring makes the spot fall off quickly and end softly: halfway out, at d = 0.5, a
        // quarter of the brightness is left.
        const float fall = (1 - d) * (1 - d);
        return Color{0.2f * fall, 0.35f * fall, 0.6f * fall};
    });
}

Picture checker()
{
    return paint(256, 256, [](float u, float v) {
        // Squares alternate by the parity of column plus row: u = 0.3, v = 0.1 gives 2 + 0, even,
        // so the deep colour.
        const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
        const Color warm{0.95f, 0.55f, 0.15f}, deep{0.25f, 0.1f, 0.4f};
        // Brightness swings between 0.7 and 1 in 32 waves down the picture, four to each square.
        const float stripe = 0.85f + 0.15f * std::sin(v * 64 * kPi);
        return scaled(odd ? warm : deep, stripe);
    });
}

// The beat pictures that the sync track switches between.
Picture disc(Color c)
{
    return paint(128, 128, [c](float u, float v) {
        return std::hypot(u - 0.5f, v - 0.5f) < 0.42f ? c : kBlackColor;
    });
}

Picture frame(Color c)
{
    return paint(128, 128, [c](float u, float v) {
        // The larger of the two distances is constant along a square, so a range of it makes a
        // square outline.
        const float edge = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f));
        return edge > 0.3f && edge < 0.44f ? c : kBlackColor;
    });
}

Picture diamond(Color c)
{
    return paint(128, 128, [c](float u, float v) {
        // The sum of the two distances is constant along a square standing on its corner.
        return std::abs(u - 0.5f) + std::abs(v - 0.5f) < 0.42f ? c : kBlackColor;
    });
}

}  // namespace

std::vector<ShowPicture> showPictures()
{
    std::vector<ShowPicture> pictures;
    pictures.push_back({"title.jpg", title()});
    pictures.push_back({"rings.jpg", rings()});
    pictures.push_back({"plasma.jpg", plasma()});
    pictures.push_back({"glow.jpg", glow()});
    // makeshow.cpp also passes this name to makeTorus, so the two must change together.
    pictures.push_back({"checker.jpg", checker()});
    pictures.push_back({"beat1.jpg", disc({1.0f, 0.3f, 0.2f})});
    pictures.push_back({"beat2.jpg", frame({0.2f, 0.9f, 0.4f})});
    pictures.push_back({"beat3.jpg", diamond({0.3f, 0.5f, 1.0f})});
    return pictures;
}
