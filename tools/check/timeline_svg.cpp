/*
 * Draws a ShowMap as the text of an SVG picture. The SvgPicture constructor fixes the time scale
 * and lays out the rows; text() then only reads that layout and joins the parts, each of which
 * returns its own piece of markup. Times are in milliseconds and x() is the one place that turns
 * them into pixels. Scenes are grouped in rows by track, and a row grows by a lane whenever its
 * scenes overlap.
 */
#include "timeline_svg.h"

#include "base/showtime.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr double kLeft = 90;         // room for the row labels
constexpr double kTop = 40;          // room for the axis
// Leaves 6 pixels between the bars of neighbouring lanes, as a bar is 16 high.
constexpr double kLaneHeight = 22;
constexpr double kBarHeight = 16;
constexpr double kMaxWidth = 12000;  // a long show is drawn narrower
constexpr double kMaxPixelsPerSecond = 40;
constexpr double kMinTickGap = 50;   // pixels between the axis' labels

// Makes text fit for element content and for quoted attributes. It works byte by byte, so a letter
// that takes two bytes in UTF-8 comes out as two question marks, and a tab as one.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            // Bytes that are no UTF-8 of their own, or control characters,
            // would make the file unreadable.
            out += byte >= 0x80 || byte < 0x20 ? '?' : c;
    }
    return out;
}

std::string num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Scenes of one track that overlap in time go on lanes of their own.
struct Row {
    // The end in milliseconds of the last bar put on each lane; the size is the number of lanes in
    // the row.
    std::vector<int32_t> laneEnds;
    double top = 0;
};

// Keeps a reference to the map, which must therefore outlive the picture. The layout is made once,
// in the constructor, so the map must not change between that and text().
class SvgPicture {
public:
    SvgPicture(const ShowMap& map, std::optional<int32_t> musicMs) : map_(map), musicMs_(musicMs)
    {
        // Reaches to the end of the show or of the music, whichever is later. The minimum of one
        // second keeps the division below from meeting a zero and gives an empty show an axis.
        const int32_t axis = std::max({map.length, musicMs.value_or(0), int32_t{1000}});
        // A show of 60 s could have 200 pixels per second and is held to 40, which is 0.04 per
        // millisecond. One of 600 s gets 20, so that it fits the greatest width; the limit starts
        // to matter beyond 300 s.
        perMs_ = std::min(kMaxPixelsPerSecond, kMaxWidth * 1000.0 / axis) / 1000.0;
        axisMs_ = axis;
        layOutRows();
    }

    std::string text() const
    {
        const double width = x(axisMs_) + 40;
        const std::string size = "width=\"" + num(width) + "\" height=\"" + num(height_) + "\" viewBox=\"0 0 " +
                                 num(width) + " " + num(height_) + "\"";
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
                          size + " font-family=\"sans-serif\" font-size=\"11\">\n" + style() +
                          "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
        // SVG paints in document order: the grid and the batch lines go first so that the bars
        // cover them, and the end line goes last so that it stays visible.
        svg += axis() + rows() + batches() + bars() + music() + end();
        return svg + "</svg>\n";
    }

private:
    double x(int64_t ms) const { return kLeft + static_cast<double>(ms) * perMs_; }

    static std::string style()
    {
        return "<style>\n"
               ".picture{fill:#4e79a7}.model{fill:#f28e2b}.ribbon{fill:#59a14f}.sync{fill:#b07aa1}\n"
               ".template{fill:none;stroke:#888;stroke-dasharray:4 3}.nothing{fill:#bab0ac}\n"
               ".music{fill:#edc948}.step{stroke:white;stroke-width:1.5}.batch{stroke:#ccc}\n"
               ".end{stroke:#e15759;stroke-width:2}.tick{stroke:#999}.label{fill:#222}\n"
               "</style>\n";
    }

    // Gives each bar a lane and each row its top. The lanes must be complete before the tops are
    // added up, because a row's height depends on how many lanes it has.
    void layOutRows()
    {
        std::vector<int32_t> tracks;
        for (const SceneBar& bar : map_.bars)
            tracks.push_back(bar.track);
        std::sort(tracks.begin(), tracks.end(), std::greater<>());
        tracks.erase(std::unique(tracks.begin(), tracks.end()), tracks.end());
        for (const int32_t track : tracks)
            rows_[track];
        for (const SceneBar& bar : map_.bars) {
            std::vector<int32_t>& lanes = rows_[bar.track].laneEnds;
            // The first lane whose last bar is over by the time this one starts; a bar that starts
            // exactly at that end still fits. Bars of 0-1000, 500-1500 and 1000-2000 on one track
            // get lanes 0, 1 and 0.
            const auto free = std::find_if(lanes.begin(), lanes.end(), [&](int32_t end) { return end <= bar.start; });
            if (free == lanes.end()) {
                // Taken before the push, while the size is still the index of the lane about to be
                // added. Either branch adds one entry to lanes_, which keeps it in step with
                // map_.bars.
                lanes_.push_back(lanes.size());
                lanes.push_back(bar.end);
            } else {
                lanes_.push_back(static_cast<size_t>(free - lanes.begin()));
                *free = bar.end;
            }
        }
        // With the first row at 40, two lanes in it put the next row at 84.
        double top = kTop;
        for (const int32_t track : tracks) {
            rows_[track].top = top;
            top += kLaneHeight * static_cast<double>(rows_[track].laneEnds.size());
        }
        musicTop_ = top;
        // The music takes a lane only when its length is known; the 10 is a margin at the bottom.
        height_ = top + (musicMs_ ? kLaneHeight : 0) + 10;
    }

    std::string axis() const
    {
        static const int kSteps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1200};
        // Takes the first step whose labels stand at least kMinTickGap apart. At 40 pixels per
        // second 1 s gives too little and 2 s gives 80; at 20 pixels per second it is 5 s with
        // 100. If none is wide enough, the last and longest step stays.
        int step = kSteps[0];
        for (const int candidate : kSteps) {
            step = candidate;
            if (candidate * 1000 * perMs_ >= kMinTickGap)
                break;
        }
        std::string out;
        // Counted in 64 bits, so that the seconds times 1000 cannot overflow for a show near the
        // 32-bit limit.
        for (int64_t s = 0; s * 1000 <= axisMs_; s += step)
            out += "<line class=\"tick\" x1=\"" + num(x(s * 1000)) + "\" y1=\"" + num(kTop - 8) + "\" x2=\"" +
                   num(x(s * 1000)) + "\" y2=\"" + num(height_) + "\" stroke-opacity=\"0.3\"/>\n<text x=\"" +
                   num(x(s * 1000)) + "\" y=\"" + num(kTop - 12) + "\" text-anchor=\"middle\">" +
                   std::to_string(s) + " s</text>\n";
        return out;
    }

    std::string rows() const
    {
        std::string out;
        for (const auto& [track, row] : rows_)
            out += "<text class=\"track\" x=\"4\" y=\"" + num(row.top + kBarHeight - 3) + "\">track " +
                   std::to_string(track) + "</text>\n";
        if (musicMs_)
            out += "<text class=\"track\" x=\"4\" y=\"" + num(musicTop_ + kBarHeight - 3) + "\">music</text>\n";
        return out;
    }

    std::string batches() const
    {
        std::string out;
        for (const int32_t at : map_.batches)
            out += "<line class=\"batch\" x1=\"" + num(x(at)) + "\" y1=\"" + num(kTop - 4) + "\" x2=\"" + num(x(at)) +
                   "\" y2=\"" + num(height_) + "\"><title>batch at " + secondsText(at) + " s</title></line>\n";
        return out;
    }

    std::string bars() const
    {
        std::string out;
        // Bar i lies as many lane heights below the top of its row as lanes_[i] says.
        for (size_t i = 0; i < map_.bars.size(); ++i)
            out += bar(map_.bars[i], rows_.at(map_.bars[i].track).top + kLaneHeight * static_cast<double>(lanes_[i]));
        return out;
    }

    std::string bar(const SceneBar& bar, double top) const
    {
        // Serves as the CSS class too, so it has to match a name in style(), and it goes in
        // without escaping.
        const std::string kind = barKindName(bar.kind);
        const std::string label = bar.object + " :" + std::to_string(bar.line);
        // SVG allows no negative width, so a bar that ends before it starts gets width 0.
        const double width = std::max(0.0, x(bar.end) - x(bar.start));
        std::string out = "<rect class=\"scene " + kind + "\" data-line=\"" + std::to_string(bar.line) +
                          "\" data-track=\"" + std::to_string(bar.track) + "\" x=\"" + num(x(bar.start)) + "\" y=\"" +
                          num(top) + "\" width=\"" + num(width) + "\" height=\"" + num(kBarHeight) + "\"><title>line " +
                          std::to_string(bar.line) + ": " + escaped(bar.object) + " (" + kind + ") " +
                          secondsText(bar.start) + "-" + secondsText(bar.end) + " s</title></rect>\n";
        for (const int32_t step : bar.steps)
            out += "<line class=\"step\" x1=\"" + num(x(step)) + "\" y1=\"" + num(top) + "\" x2=\"" + num(x(step)) +
                   "\" y2=\"" + num(top + kBarHeight) + "\"/>\n";
        // Comes after the step lines so that they do not cross out the text. The label is not cut
        // to the bar and may run past a short one.
        return out + "<text class=\"label\" x=\"" + num(x(bar.start) + 3) + "\" y=\"" + num(top + kBarHeight - 4) +
               "\">" + escaped(label) + "</text>\n";
    }

    std::string music() const
    {
        if (!musicMs_)
            return "";
        // x() includes the left margin, so the width is a difference of two positions.
        return "<rect class=\"music\" x=\"" + num(x(0)) + "\" y=\"" + num(musicTop_) + "\" width=\"" +
               num(x(*musicMs_) - x(0)) + "\" height=\"" + num(kBarHeight) + "\"><title>music " +
               secondsText(*musicMs_) + " s</title></rect>\n";
    }

    std::string end() const
    {
        if (!map_.end)
            return "";
        return "<line class=\"end\" x1=\"" + num(x(*map_.end)) + "\" y1=\"" + num(kTop - 8) + "\" x2=\"" +
               num(x(*map_.end)) + "\" y2=\"" + num(height_) + "\"/>\n<text class=\"end\" x=\"" +
               num(x(*map_.end) + 3) + "\" y=\"" + num(kTop - 2) + "\">end</text>\n";
    }

    const ShowMap& map_;
    std::optional<int32_t> musicMs_;
    // Pixels per millisecond.
    double perMs_ = 0;
    int32_t axisMs_ = 0;
    std::map<int32_t, Row, std::greater<>> rows_;  // highest track first, as drawn first
    std::vector<size_t> lanes_;                     // beside map_.bars
    double musicTop_ = 0;
    double height_ = 0;
};

}  // namespace

std::string timelineSvg(const ShowMap& map, std::optional<int32_t> musicMs)
{
    return SvgPicture(map, musicMs).text();
}
