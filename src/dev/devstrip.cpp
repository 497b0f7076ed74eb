#include "dev/devstrip.h"

#include "base/showtime.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

namespace {

// A row holds a bar and a label of the glyphs' height; fewer pixels cannot
// be read on a 640x480 window.
constexpr int kRowHeight = 14;
constexpr int kBarHeight = 12;
// The band above the rows: the axis' seconds on top, the playhead's time
// and "end" under them, the batches' ticks at its foot.
constexpr int kAxisHeight = 30;
constexpr int kMaxShare = 40;     // of the window's height, in per cent
constexpr double kFrameMs = 1000.0 / 60;
// The whole show's view ends this much past the show, so that "end" and
// its label stay inside the window.
constexpr double kRoomPastEnd = 0.05;
constexpr int kGlyphScale = 2;
constexpr int kGlyphAdvance = 4 * kGlyphScale;
constexpr int kMinAxisLabelGap = 56;  // pixels between the axis' seconds
constexpr int kEndGrabPx = 4;         // how near a bar's end the pointer takes the end

struct Colour {
    float r, g, b, a;
};

constexpr Colour kBackground{0, 0, 0, 0.7f};
constexpr Colour kLoop{0.3f, 0.5f, 1, 0.3f};
constexpr Colour kBatch{1, 0.85f, 0.2f, 1};
constexpr Colour kEnd{0.9f, 0.2f, 0.2f, 1};
constexpr Colour kPlayhead{1, 1, 1, 1};
constexpr Colour kStep{1, 1, 1, 0.8f};
constexpr Colour kLabelBack{0, 0, 0, 0.8f};
constexpr Colour kLabel{0.85f, 0.85f, 0.85f, 1};
constexpr Colour kAxis{0.7f, 0.7f, 0.7f, 1};
constexpr Colour kSelected{1, 1, 1, 1};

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
    static const std::array<std::pair<char, const char*>, 20> kGlyphs{{
        {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
        {'3', "111001111001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
        {'6', "111100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"},
        {'9', "111101111001111"}, {'.', "000000000000010"}, {'e', "000111111100111"},
        {'n', "000110101101101"}, {'d', "001001111101111"}, {'s', "000111110011111"},
        {'t', "010111010010011"}, {'m', "000111111101101"}, {'p', "000111101111100"},
        {'l', "100100100100011"}, {'+', "000010111010000"},
    }};
    for (const auto& [glyph, bits] : kGlyphs)
        if (glyph == c)
            return bits;
    return nullptr;
}

void text(double x, double y, const std::string& s, const Colour& c)
{
    for (const char ch : s) {
        if (const char* bits = glyphOf(ch))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (bits[row * 3 + col] == '1')
                        rect(x + col * kGlyphScale, y + (4 - row) * kGlyphScale, x + (col + 1) * kGlyphScale,
                             y + (5 - row) * kGlyphScale, c);
        x += kGlyphAdvance;
    }
}

double textWidth(const std::string& s)
{
    return static_cast<double>(s.size()) * kGlyphAdvance;
}

// "12" for whole seconds, "12.5" between them.
std::string axisText(int64_t ms, int64_t step)
{
    char text[32];
    if (step >= 1000)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ms / 1000));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ms) / 1000);
    return text;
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
    width_ = std::max(width, 1);
    windowHeight_ = std::max(height, 1);
    layOutRows();
}

void TimelineStrip::setMap(ShowMap map)
{
    const bool first = map_.bars.empty() && map_.batches.empty();
    map_ = std::move(map);
    layOutRows();
    if (first) {
        viewStart_ = 0;
        viewSpan_ = fullSpan();
    }
    keepViewInShow();
}

// A row for each track that draws, highest first, and the tracks that hold
// only templates on one row under them.
void TimelineStrip::layOutRows()
{
    std::map<int32_t, bool, std::greater<>> onlyTemplates;
    for (const SceneBar& bar : map_.bars) {
        const auto [at, added] = onlyTemplates.emplace(bar.track, bar.kind == BarKind::Template);
        if (!added)
            at->second = at->second && bar.kind == BarKind::Template;
    }
    rows_.clear();
    Row templates{"tmpl", {}};
    for (const auto& [track, isTemplate] : onlyTemplates) {
        if (isTemplate)
            templates.tracks.push_back(track);
        else
            rows_.push_back({std::to_string(track), {track}});
    }
    if (!templates.tracks.empty())
        rows_.push_back(std::move(templates));
    foldRowsPastFit();
    rowOfTrack_.clear();
    for (int row = 0; row < rowCount(); ++row)
        for (const int32_t track : rows_[row].tracks)
            rowOfTrack_[track] = row;
}

// The last row that fits takes the tracks of the rows past it, "+N" for N.
void TimelineStrip::foldRowsPastFit()
{
    const int fit = rowsThatFit();
    if (rowCount() <= fit)
        return;
    Row folded{"", {}};
    for (auto row = rows_.begin() + (fit - 1); row != rows_.end(); ++row)
        folded.tracks.insert(folded.tracks.end(), row->tracks.begin(), row->tracks.end());
    folded.label = "+" + std::to_string(folded.tracks.size());
    rows_.erase(rows_.begin() + (fit - 1), rows_.end());
    rows_.push_back(std::move(folded));
}

int TimelineStrip::rowsThatFit() const
{
    return std::max(1, (windowHeight_ * kMaxShare / 100 - kAxisHeight - 2) / kRowHeight);
}

int TimelineStrip::height() const
{
    // In a window 480 high the limit is 192: 3 tracks give 39 pixels, while 25 would need 193 and
    // are cut to 192.
    return std::min(windowHeight_ * kMaxShare / 100, kAxisHeight + rowCount() * kRowHeight + 2);
}

double TimelineStrip::fullSpan() const
{
    return std::max<double>(map_.length, 1000) * (1 + kRoomPastEnd);
}

void TimelineStrip::keepViewInShow()
{
    viewSpan_ = std::clamp(viewSpan_, kFrameMs, fullSpan());
    viewStart_ = std::clamp(viewStart_, 0.0, fullSpan() - viewSpan_);
}

double TimelineStrip::xOf(int64_t time) const
{
    return (static_cast<double>(time) - viewStart_) * width_ / viewSpan_;
}

int TimelineStrip::rowOf(int32_t track) const
{
    const auto found = rowOfTrack_.find(track);
    return found == rowOfTrack_.end() ? -1 : found->second;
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

// Rows run down from under the axis band.
std::optional<int> TimelineStrip::rowAtY(int y) const
{
    const int fromTop = y - (windowHeight_ - height()) - kAxisHeight;
    if (fromTop < 0)
        return std::nullopt;
    return fromTop / kRowHeight;
}

// In a folded row the bar of the highest track is named, as it is drawn last.
const SceneBar* TimelineStrip::topBarAt(int row, int32_t from, int32_t to) const
{
    const SceneBar* found = nullptr;
    for (const SceneBar& bar : map_.bars)
        if (rowOf(bar.track) == row && bar.start <= to && from < bar.end && (!found || bar.track >= found->track))
            found = &bar;
    return found;
}

const SceneBar* TimelineStrip::barAt(int x, int y) const
{
    if (!contains(x, y))
        return nullptr;
    const std::optional<int> row = rowAtY(y);
    const int32_t time = timeAt(x);
    return row ? topBarAt(*row, time, time) : nullptr;
}

// A bar too narrow to hold both is grabbed by its end only just past it.
std::optional<TimelineStrip::BarPart> TimelineStrip::partAt(const SceneBar& bar, int x) const
{
    const double x1 = xOf(bar.start);
    const double x2 = std::max(xOf(bar.end), x1 + 1);
    const bool wide = x2 - x1 > 3 * kEndGrabPx;
    if (x >= x2 - (wide ? kEndGrabPx : 0) && x < x2 + kEndGrabPx)
        return BarPart::End;
    if (x >= x1 && x < x2)
        return BarPart::Body;
    return std::nullopt;
}

// Where one scene of a track ends as the next begins, both may be grabbed:
// the selected bar comes first, as it is the one to drag, else the one
// drawn on top.
std::optional<TimelineStrip::Grab> TimelineStrip::grabAt(int x, int y, std::optional<int> selectedLine) const
{
    const std::optional<int> row = contains(x, y) ? rowAtY(y) : std::nullopt;
    if (!row)
        return std::nullopt;
    std::optional<Grab> found;
    for (const SceneBar& bar : map_.bars) {
        const std::optional<BarPart> part = rowOf(bar.track) == *row ? partAt(bar, x) : std::nullopt;
        if (!part)
            continue;
        if (bar.line == selectedLine)
            return Grab{&bar, *part};
        if (!found || bar.track >= found->bar->track)
            found = Grab{&bar, *part};
    }
    return found;
}

const SceneBar* TimelineStrip::barOfLine(int line) const
{
    for (const SceneBar& bar : map_.bars)
        if (bar.line == line)
            return &bar;
    return nullptr;
}

void TimelineStrip::zoom(int x, double factor)
{
    const double at = viewStart_ + x * viewSpan_ / width_;
    viewSpan_ = std::clamp(viewSpan_ * factor, kFrameMs, fullSpan());
    viewStart_ = at - x * viewSpan_ / width_;
    keepViewInShow();
}

void TimelineStrip::draw(const Marks& marks) const
{
    const SavedState saved(width_, windowHeight_);
    glBegin(GL_QUADS);
    rect(0, 0, width_, height(), kBackground);
    if (marks.looping && marks.loopEnd > marks.loopStart)
        rect(xOf(marks.loopStart), 0, xOf(marks.loopEnd), height(), kLoop);
    drawBars(marks);
    drawLabels();
    drawAxis();
    drawMarks(marks);
    glEnd();
}

// A bar being dragged is drawn where the drop would put it, over the rest.
void TimelineStrip::drawBars(const Marks& marks) const
{
    const int top = height() - kAxisHeight;
    // Lower tracks first, so that a folded row shows its highest track on top.
    std::vector<const SceneBar*> bars;
    for (const SceneBar& bar : map_.bars)
        if (!marks.preview || bar.line != marks.preview->line)
            bars.push_back(&bar);
    std::stable_sort(bars.begin(), bars.end(),
                     [](const SceneBar* a, const SceneBar* b) { return a->track < b->track; });
    const SceneBar* moved = marks.preview ? barOfLine(marks.preview->line) : nullptr;
    if (moved)
        bars.push_back(moved);
    for (const SceneBar* bar : bars) {
        const int row = rowOf(bar->track);
        const double y2 = top - row * kRowHeight - 1;
        const double y1 = y2 - kBarHeight;
        const int32_t shift = bar == moved ? marks.preview->start - bar->start : 0;
        const int32_t end = bar == moved ? marks.preview->end : bar->end;
        // At least a pixel wide, so that a short scene is seen.
        const double x1 = xOf(bar->start + shift);
        const double x2 = std::max(xOf(end), x1 + 1);
        if (x2 < 0 || x1 > width_)
            continue;
        rect(x1, y1, x2, y2, colourOf(bar->kind));
        for (const int32_t step : bar->steps)
            rect(xOf(step + shift), y1, xOf(step + shift) + 1, y2, kStep);
    }
    if (moved)
        outline({moved->line, marks.preview->start, marks.preview->end}, moved->track);
    else if (const SceneBar* selected = marks.selectedLine ? barOfLine(*marks.selectedLine) : nullptr)
        outline({selected->line, selected->start, selected->end}, selected->track);
}

// A frame a pixel wide around the bar.
void TimelineStrip::outline(const BarSpan& span, int32_t track) const
{
    const double y2 = height() - kAxisHeight - rowOf(track) * kRowHeight;
    const double y1 = y2 - kBarHeight - 2;
    const double x1 = xOf(span.start) - 1;
    const double x2 = std::max(xOf(span.end), xOf(span.start) + 1) + 1;
    rect(x1, y1, x2, y1 + 1, kSelected);
    rect(x1, y2 - 1, x2, y2, kSelected);
    rect(x1, y1, x1 + 1, y2, kSelected);
    rect(x2 - 1, y1, x2, y2, kSelected);
}

// Each row's label at the left edge, on a backdrop that keeps it readable
// over the bars.
void TimelineStrip::drawLabels() const
{
    const int top = height() - kAxisHeight;
    for (int row = 0; row < rowCount(); ++row) {
        const double y2 = top - row * kRowHeight - 1;
        const double y1 = y2 - kBarHeight;
        rect(0, y1, textWidth(rows_[row].label) + 4, y2, kLabelBack);
        text(2, y1 + 1, rows_[row].label, kLabel);
    }
}

// Seconds along the top of the strip, as far apart as the zoom allows.
void TimelineStrip::drawAxis() const
{
    static const int64_t kSteps[] = {100, 200, 500, 1000, 2000, 5000, 10000, 15000, 30000, 60000, 120000, 300000};
    int64_t step = kSteps[std::size(kSteps) - 1];
    for (const int64_t candidate : kSteps)
        if (candidate * width_ / viewSpan_ >= kMinAxisLabelGap) {
            step = candidate;
            break;
        }
    const int top = height();
    for (int64_t ms = static_cast<int64_t>(std::ceil(viewStart_ / step)) * step; ms <= viewStart_ + viewSpan_;
         ms += step) {
        const double x = xOf(ms);
        const std::string label = axisText(ms, step);
        rect(x, top - 4, x + 1, top, kAxis);
        text(x + 3, top - 2 - 5 * kGlyphScale, label, kAxis);
    }
}

// "end" stays inside the window: its label goes left of the line near the
// right edge.
void TimelineStrip::drawMarks(const Marks& marks) const
{
    const int top = height();
    const int band = top - kAxisHeight;
    const double labelY = band + 5;
    for (const int32_t batch : map_.batches)
        rect(xOf(batch), band, xOf(batch) + 1, band + 4, kBatch);
    if (map_.end) {
        const double x = xOf(*map_.end);
        rect(x - 1, 0, x + 2, top, kEnd);
        const double labelX = x + 4 + textWidth("end") > width_ ? x - 3 - textWidth("end") : x + 4;
        text(labelX, labelY, "end", kEnd);
    }
    const double x = xOf(marks.now);
    rect(x, 0, x + 1, top, kPlayhead);
    const std::string now = secondsText(marks.now);
    text(x + 3 + textWidth(now) > width_ ? x - 3 - textWidth(now) : x + 3, labelY, now, kPlayhead);
}
