/*
 * Draws the show's structure as flat quads over the frame and tells which time or bar lies under
 * the pointer. setMap derives the rows from the tracks in use; xOf and timeAt convert between
 * times and pixels through the same view start and span, which zoom changes, so drawing and
 * pointing agree. Drawing counts y up from the window's lower edge, while pointer positions count
 * down from the upper one.
 */
#include "dev/devstrip.h"

#include "base/showtime.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Two pixels more than a bar, which leaves a gap between rows.
constexpr int kRowHeight = 7;
constexpr int kBarHeight = 5;
constexpr int kAxisHeight = 16;   // the band for batches, "end" and the time
constexpr int kMaxShare = 40;     // of the window's height, in per cent
constexpr double kMinSpanMs = 100;
constexpr int kGlyphScale = 2;

struct Colour {
    float r, g, b, a;
};

constexpr Colour kBackground{0, 0, 0, 0.7f};
constexpr Colour kLoop{0.3f, 0.5f, 1, 0.3f};
constexpr Colour kBatch{1, 0.85f, 0.2f, 1};
constexpr Colour kEnd{0.9f, 0.2f, 0.2f, 1};
constexpr Colour kPlayhead{1, 1, 1, 1};
constexpr Colour kStep{1, 1, 1, 0.8f};

Colour colourOf(BarKind kind)
{
    switch (kind) {
    case BarKind::Picture:
        return {0.31f, 0.47f, 0.65f, 1};
    case BarKind::Model:
        return {0.95f, 0.56f, 0.17f, 1};
    case BarKind::Ribbon:
        return {0.35f, 0.63f, 0.31f, 1};
    case BarKind::Sync:
        return {0.69f, 0.48f, 0.63f, 1};
    case BarKind::Template:
        return {0.45f, 0.45f, 0.45f, 0.6f};
    case BarKind::Nothing:
        break;
    }
    return {0.73f, 0.69f, 0.67f, 1};
}

// Emits vertices only, so it must run between the glBegin(GL_QUADS) and glEnd of draw.
void rect(double x1, double y1, double x2, double y2, const Colour& c)
{
    glColor4f(c.r, c.g, c.b, c.a);
    glVertex2d(x1, y1);
    glVertex2d(x2, y1);
    glVertex2d(x2, y2);
    glVertex2d(x1, y2);
}

// Three by five pixels, top row first: what the strip writes needs no more.
const char* glyphOf(char c)
{
    static const std::array<std::pair<char, const char*>, 15> kGlyphs{{
        {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
        {'3', "111001111001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
        {'6', "111100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"},
        {'9', "111101111001111"}, {'.', "000000000000010"}, {'e', "000111111100111"},
        {'n', "000110101101101"}, {'d', "001001111101111"}, {'s', "000111110011111"},
    }};
    for (const auto& [glyph, bits] : kGlyphs)
        if (glyph == c)
            return bits;
    // text still advances for such a character, leaving a blank of normal width.
    return nullptr;
}

// y is the lower edge of the text. Glyph rows are stored top first, so row 0 lands at y + 8 to y +
// 10. A character advances 8 pixels: 6 for its columns and 2 of gap.
void text(double x, double y, const std::string& s, const Colour& c)
{
    for (const char ch : s) {
        if (const char* bits = glyphOf(ch))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (bits[row * 3 + col] == '1')
                        rect(x + col * kGlyphScale, y + (4 - row) * kGlyphScale, x + (col + 1) * kGlyphScale,
                             y + (5 - row) * kGlyphScale, c);
        x += 4 * kGlyphScale;
    }
}

// Everything the strip sets, given back after it: the frame's matrices, its
// blending, texturing, depth test and colour.
class SavedState {
public:
    SavedState(int width, int height)
    {
        // The attribute stack holds the matrix mode but not the matrices, which is why both are
        // pushed separately below.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // One unit is one pixel, with the origin at the lower left.
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~SavedState()
    {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        // Comes last, since it also restores the matrix mode that the pops above change.
        glPopAttrib();
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
};

}  // namespace

void TimelineStrip::setWindow(int width, int height)
{
    // At least 1, because timeAt and zoom divide by the width.
    width_ = std::max(width, 1);
    windowHeight_ = std::max(height, 1);
}

void TimelineStrip::setMap(ShowMap map)
{
    // Must be asked before the old map is replaced: only a map that follows an empty one sets the
    // view, so a reload keeps the author's zoom.
    const bool first = map_.bars.empty() && map_.batches.empty();
    map_ = std::move(map);
    tracks_.clear();
    for (const SceneBar& bar : map_.bars)
        tracks_.push_back(bar.track);
    // unique removes only neighbouring duplicates, so the sort must precede it: tracks 1, 3, 3, 2
    // become 3, 2, 1.
    std::sort(tracks_.begin(), tracks_.end(), std::greater<>());
    tracks_.erase(std::unique(tracks_.begin(), tracks_.end()), tracks_.end());
    if (first) {
        viewStart_ = 0;
        viewSpan_ = std::max<double>(map_.length, 1000);
    }
}

int TimelineStrip::height() const
{
    // In a window 480 high the limit is 192: 3 tracks give 39 pixels, while 25 would need 193 and
    // are cut to 192.
    return std::min(windowHeight_ * kMaxShare / 100, kAxisHeight + rowCount() * kRowHeight + 2);
}

double TimelineStrip::xOf(int64_t time) const
{
    return (static_cast<double>(time) - viewStart_) * width_ / viewSpan_;
}

int TimelineStrip::rowOf(int32_t track) const
{
    // The index in tracks_ is the row. Bars of map_ are always found, since setMap collected their
    // tracks.
    return static_cast<int>(std::find(tracks_.begin(), tracks_.end(), track) - tracks_.begin());
}

bool TimelineStrip::contains(int x, int y) const
{
    return shown_ && x >= 0 && x < width_ && y >= windowHeight_ - height() && y < windowHeight_;
}

int32_t TimelineStrip::timeAt(int x) const
{
    // Not clamped to the show: a view zoomed out can start before 0, so a caller that seeks must
    // limit the time itself, as putShowAt does.
    return static_cast<int32_t>(std::lround(viewStart_ + x * viewSpan_ / width_));
}

// The pointer returned refers into map_ and must not be kept past the next setMap.
const SceneBar* TimelineStrip::barAt(int x, int y) const
{
    if (!contains(x, y))
        return nullptr;
    // Rows run down from under the axis band.
    const int fromTop = y - (windowHeight_ - height()) - kAxisHeight;
    if (fromTop < 0)
        return nullptr;
    const int row = fromTop / kRowHeight;
    const int32_t time = timeAt(x);
    // The end is exclusive, so where one bar ends and another starts on the same track, the later
    // one is found.
    for (const SceneBar& bar : map_.bars)
        if (rowOf(bar.track) == row && bar.start <= time && time < bar.end)
            return &bar;
    return nullptr;
}

void TimelineStrip::zoom(int x, double factor)
{
    const double at = viewStart_ + x * viewSpan_ / width_;
    viewSpan_ = std::max(kMinSpanMs, viewSpan_ * factor);
    // Uses the span after its lower limit was applied, or the time under x would shift. From 0 to
    // 1000 ms across 640 pixels, factor 0.8 at x 320 holds 500 ms and gives a start of 100 and a
    // span of 800.
    viewStart_ = at - x * viewSpan_ / width_;
}

void TimelineStrip::draw(const Marks& marks) const
{
    // Set up before glBegin, as OpenGL allows no state changes of this kind inside it, and undone
    // on return, after glEnd.
    const SavedState saved(width_, windowHeight_);
    glBegin(GL_QUADS);
    // With the depth test off, later quads cover earlier ones, so the background must come first.
    rect(0, 0, width_, height(), kBackground);
    if (marks.looping && marks.loopEnd > marks.loopStart)
        rect(xOf(marks.loopStart), 0, xOf(marks.loopEnd), height(), kLoop);
    drawBars();
    drawMarks(marks);
    glEnd();
}

void TimelineStrip::drawBars() const
{
    const int top = height() - kAxisHeight;
    for (const SceneBar& bar : map_.bars) {
        const int row = rowOf(bar.track);
        // With 3 tracks the height is 39 and top is 23, so row 0 spans 17 to 22 and row 1 spans 10
        // to 15.
        const double y2 = top - row * kRowHeight - 1;
        const double y1 = y2 - kBarHeight;
        // Rows that the height limit leaves no room for are not drawn.
        if (y1 < 0)
            continue;
        // At least a pixel wide, so that a short scene is seen.
        const double x1 = xOf(bar.start);
        const double x2 = std::max(xOf(bar.end), x1 + 1);
        if (x2 < 0 || x1 > width_)
            continue;
        rect(x1, y1, x2, y2, colourOf(bar.kind));
        for (const int32_t step : bar.steps)
            rect(xOf(step), y1, xOf(step) + 1, y2, kStep);
    }
}

void TimelineStrip::drawMarks(const Marks& marks) const
{
    const int top = height();
    const int band = top - kAxisHeight;
    for (const int32_t batch : map_.batches)
        rect(xOf(batch), band, xOf(batch) + 1, band + 4, kBatch);
    if (map_.end) {
        const double x = xOf(*map_.end);
        rect(x - 1, 0, x + 1, top, kEnd);
        text(x + 3, band + 3, "end", kEnd);
    }
    // Drawn last so that the playhead stays visible over bars, batches and the end line.
    const double x = xOf(marks.now);
    rect(x, 0, x + 1, top, kPlayhead);
    text(x + 3, band + 3, secondsText(marks.now), kPlayhead);
}
