/*
 * Draws a show map as SVG text. Building an SvgPicture fixes the time scale, gives each scene bar
 * a lane within its track's row and stacks the rows, the music and the legend from top to bottom.
 * Its text method then only reads that layout and joins the parts in painting order. The bars and
 * their lanes are matched by index, so the map must stay unchanged and alive while the picture is
 * in use.
 */
#include "timeline_svg.h"

#include "base/showtime.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr double kLeft = 90;         // room for the row labels
constexpr double kTop = 40;          // room for the axis
constexpr double kLaneHeight = 22;
constexpr double kBarHeight = 16;
constexpr double kMaxWidth = 12000;  // a long show is drawn narrower
constexpr double kMaxPixelsPerSecond = 40;
constexpr double kMinTickGap = 50;   // pixels between the axis' labels
constexpr double kLegendItemWidth = 118;

// How each kind of mark looks, for the picture's style and its legend.
struct Look {
    const char* cls;
    const char* css;
    const char* meaning;
    bool line;  // a line rather than an area
};

// One table feeds both the style sheet and the legend, in this order. A bar takes the text of
// barKindName as its class, so it gets its colour only when that text equals a `cls` here.
constexpr Look kLooks[] = {
    {"picture", "fill:#4e79a7", "picture layer", false},
    {"model", "fill:#f28e2b", "model", false},
    {"ribbon", "fill:#59a14f", "ribbon", false},
    {"sync", "fill:#b07aa1", "sync scene", false},
    {"template", "fill:none;stroke:#888;stroke-dasharray:4 3", "template", false},
    {"nothing", "fill:#bab0ac", "draws nothing", false},
    {"music", "fill:#edc948", "music", false},
    {"batch", "stroke:#ccc", "lines read", true},
    {"end", "stroke:#e15759;stroke-width:2", "end", true},
    {"past-end", "fill:white;fill-opacity:0.6", "after the end", false},
};

// Works byte by byte, so a letter that takes two bytes in UTF-8 becomes two question marks; tabs
// and line ends become one each.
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

// Coordinates to a hundredth of a pixel, which keeps the file short.
std::string num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Scenes of one track that overlap in time go on lanes of their own.
struct Row {
    // For each lane, the time in milliseconds at which its last bar ends.
    std::vector<int32_t> laneEnds;
    double top = 0;
};

class SvgPicture {
public:
    SvgPicture(const ShowMap& map, const std::optional<TimelineMusic>& music) : map_(map), music_(music)
    {
        // The axis covers the scenes and the music, whichever is longer, and at least one second,
        // so that an empty show does not divide by zero below.
        const int32_t axis = std::max({map.length, music ? music->lengthMs : 0, int32_t{1000}});
        // Pixels per millisecond, capped two ways. A show of 60 s could have 200 pixels per second
        // and is held to 40, making it 2400 wide; one of 600 s gets 20 and fills the full 12000.
        // The width limit takes over beyond 300 s.
        perMs_ = std::min(kMaxPixelsPerSecond, kMaxWidth * 1000.0 / axis) / 1000.0;
        axisMs_ = axis;
        layOutRows();
    }

    std::string text() const
    {
        // The 40 pixels leave room for labels at the axis' end. A short show is widened until the
        // legend fits: ten entries of 118 after the left margin make 1270.
        const double width = std::max(x(axisMs_) + 40, kLeft + kLegendItemWidth * std::size(kLooks));
        const std::string size = "width=\"" + num(width) + "\" height=\"" + num(height_) + "\" viewBox=\"0 0 " +
                                 num(width) + " " + num(height_) + "\"";
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
                          size + " font-family=\"sans-serif\" font-size=\"11\">\n" + style() +
                          "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
        // SVG paints later elements over earlier ones. Batch lines therefore run behind the bars,
        // the dimming covers bars and music alike, and the end line stays clear on top of it.
        svg += axis() + rows() + batches() + bars() + music() + pastEnd() + end() + legend();
        return svg + "</svg>\n";
    }

private:
    double x(int64_t ms) const { return kLeft + static_cast<double>(ms) * perMs_; }

    static std::string style()
    {
        std::string out = "<style>\n";
        for (const Look& look : kLooks)
            out += "." + std::string(look.cls) + "{" + look.css + "}\n";
        // These three classes are no kinds of mark, so they stay out of the table and its legend.
        return out + ".step{stroke:white;stroke-width:1.5}.tick{stroke:#999}.label{fill:#222}\n</style>\n";
    }

    // Sorts the tracks, hands out the lanes, and only then sets the heights, since a row's height
    // depends on how many lanes it ended up with.
    void layOutRows()
    {
        std::vector<int32_t> tracks;
        for (const SceneBar& bar : map_.bars)
            tracks.push_back(bar.track);
        std::sort(tracks.begin(), tracks.end(), std::greater<>());
        tracks.erase(std::unique(tracks.begin(), tracks.end()), tracks.end());
        // Each track gets its row, still without lanes.
        for (const int32_t track : tracks)
            rows_[track];
        for (const SceneBar& bar : map_.bars) {
            std::vector<int32_t>& lanes = rows_[bar.track].laneEnds;
            // The first lane that is free by the bar's start takes it; a bar may start exactly
            // where another ends. Bars of 0-4000, 2000-6000 and 4000-5000 ms go to lanes 0, 1 and
            // 0. Bars out of time order still never overlap, but may need more lanes.
            const auto free = std::find_if(lanes.begin(), lanes.end(), [&](int32_t end) { return end <= bar.start; });
            if (free == lanes.end()) {
                // Either branch adds exactly one entry, which keeps lanes_ in step with the map's
                // bars.
                lanes_.push_back(lanes.size());
                lanes.push_back(bar.end);
            } else {
                lanes_.push_back(static_cast<size_t>(free - lanes.begin()));
                *free = bar.end;
            }
        }
        // Rows are stacked by their lane count: a track with two lanes takes 44 pixels, and the
        // next one starts below that.
        double top = kTop;
        for (const int32_t track : tracks) {
            rows_[track].top = top;
            top += kLaneHeight * static_cast<double>(rows_[track].laneEnds.size());
        }
        musicTop_ = top;
        // Without music the body ends where the music row would have begun.
        bodyHeight_ = top + (music_ ? kLaneHeight : 0);
        legendTop_ = bodyHeight_ + 14;
        height_ = legendTop_ + kLaneHeight + 6;
    }

    std::string axis() const
    {
        static const int kSteps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1200};
        int step = kSteps[0];
        for (const int candidate : kSteps) {
            // Kept before the test, so that the largest step remains when none is wide enough. At
            // 40 pixels per second a step of 1 s is too narrow and 2 s gives 80; at 20 pixels per
            // second the choice is 5 s.
            step = candidate;
            if (candidate * 1000 * perMs_ >= kMinTickGap)
                break;
        }
        std::string out;
        // Counted in 64 bits, because the last step may carry the milliseconds past what 32 bits
        // hold.
        for (int64_t s = 0; s * 1000 <= axisMs_; s += step)
            out += "<line class=\"tick\" x1=\"" + num(x(s * 1000)) + "\" y1=\"" + num(kTop - 8) + "\" x2=\"" +
                   num(x(s * 1000)) + "\" y2=\"" + num(bodyHeight_) + "\" stroke-opacity=\"0.3\"/>\n<text x=\"" +
                   num(x(s * 1000)) + "\" y=\"" + num(kTop - 12) + "\" text-anchor=\"middle\">" +
                   std::to_string(s) + " s</text>\n";
        return out;
    }

    std::string rows() const
    {
        std::string out;
        // The label stands beside the track's first lane, however many lanes follow.
        for (const auto& [track, row] : rows_)
            out += "<text class=\"track\" x=\"4\" y=\"" + num(row.top + kBarHeight - 3) + "\">track " +
                   std::to_string(track) + "</text>\n";
        if (music_)
            out += "<text class=\"track\" x=\"4\" y=\"" + num(musicTop_ + kBarHeight - 3) + "\">music</text>\n";
        return out;
    }

    std::string batches() const
    {
        std::string out;
        // Viewers show the title element as a tooltip when the pointer rests on the line.
        for (const int32_t at : map_.batches)
            out += "<line class=\"batch\" x1=\"" + num(x(at)) + "\" y1=\"" + num(kTop - 4) + "\" x2=\"" + num(x(at)) +
                   "\" y2=\"" + num(bodyHeight_) + "\"><title>batch at " + secondsText(at) + " s</title></line>\n";
        return out;
    }

    std::string bars() const
    {
        std::string out;
        // The lane moves the bar down from the top of its track's row.
        for (size_t i = 0; i < map_.bars.size(); ++i)
            out += bar(map_.bars[i], rows_.at(map_.bars[i].track).top + kLaneHeight * static_cast<double>(lanes_[i]));
        return out;
    }

    std::string bar(const SceneBar& bar, double top) const
    {
        const std::string kind = barKindName(bar.kind);
        const std::string label = bar.object + " :" + std::to_string(bar.line);
        // SVG allows no negative width, so a scene that ends before it starts becomes a bar of no
        // width, with its label still drawn.
        const double width = std::max(0.0, x(bar.end) - x(bar.start));
        std::string out = "<rect class=\"scene " + kind + "\" data-line=\"" + std::to_string(bar.line) +
                          "\" data-track=\"" + std::to_string(bar.track) + "\" x=\"" + num(x(bar.start)) + "\" y=\"" +
                          num(top) + "\" width=\"" + num(width) + "\" height=\"" + num(kBarHeight) + "\"><title>line " +
                          std::to_string(bar.line) + ": " + escaped(bar.object) + " (" + kind + ") " +
                          secondsText(bar.start) + "-" + secondsText(bar.end) + " s</title></rect>\n";
        // Steps are thin white lines across the bar, placed by their time on the show's axis like
        // the bar itself.
        for (const int32_t step : bar.steps)
            out += "<line class=\"step\" x1=\"" + num(x(step)) + "\" y1=\"" + num(top) + "\" x2=\"" + num(x(step)) +
                   "\" y2=\"" + num(top + kBarHeight) + "\"/>\n";
        // The label is not cut to the bar's width; on a short scene it runs on to the right.
        return out + "<text class=\"label\" x=\"" + num(x(bar.start) + 3) + "\" y=\"" + num(top + kBarHeight - 4) +
               "\">" + escaped(label) + "</text>\n";
    }

    std::string music() const
    {
        if (!music_)
            return "";
        // The name comes from a file path, so the whole label is escaped wherever it is written
        // below.
        const std::string label = music_->name + ", " + secondsText(music_->lengthMs) + " s";
        return "<rect class=\"music\" x=\"" + num(x(0)) + "\" y=\"" + num(musicTop_) + "\" width=\"" +
               num(x(music_->lengthMs) - x(0)) + "\" height=\"" + num(kBarHeight) + "\"><title>music " +
               escaped(label) + "</title></rect>\n<text class=\"label music-name\" x=\"" + num(x(0) + 3) +
               "\" y=\"" + num(musicTop_ + kBarHeight - 4) + "\">" + escaped(label) + "</text>\n";
    }

    // What lies past "end" is never shown: dimmed, not hidden, so that the
    // author sees what the end cuts off.
    std::string pastEnd() const
    {
        // With no end, or one at or past the axis' last moment, there is nothing to dim.
        if (!map_.end || *map_.end >= axisMs_)
            return "";
        // Half-transparent white up to the same 40 pixel margin that the picture's width allows
        // for.
        return "<rect class=\"past-end\" x=\"" + num(x(*map_.end)) + "\" y=\"" + num(kTop - 8) + "\" width=\"" +
               num(x(axisMs_) + 40 - x(*map_.end)) + "\" height=\"" + num(bodyHeight_ - kTop + 8) +
               "\"><title>after the end: never shown</title></rect>\n";
    }

    // The marks' looks written out rather than by class, so that the legend
    // is no part of what the classes pick out.
    std::string legend() const
    {
        std::string out = "<g class=\"legend\">\n";
        double left = kLeft;
        for (const Look& look : kLooks) {
            const std::string css = look.css;
            // A line is drawn in the middle of the 14 pixels that an area's sample fills, so the
            // texts behind both line up.
            if (look.line)
                out += "<line x1=\"" + num(left + 7) + "\" y1=\"" + num(legendTop_) + "\" x2=\"" + num(left + 7) +
                       "\" y2=\"" + num(legendTop_ + kBarHeight) + "\" style=\"" + css + "\"/>\n";
            else
                out += "<rect x=\"" + num(left) + "\" y=\"" + num(legendTop_) + "\" width=\"14\" height=\"" +
                       num(kBarHeight) + "\" stroke=\"#ccc\" style=\"" + css + "\"/>\n";
            out += "<text class=\"label key\" x=\"" + num(left + 18) + "\" y=\"" + num(legendTop_ + kBarHeight - 4) +
                   "\">" + look.meaning + "</text>\n";
            // Entries advance by a fixed width, not by their text: a meaning has about 100 pixels
            // before it runs into the next sample.
            left += kLegendItemWidth;
        }
        return out + "</g>\n";
    }

    std::string end() const
    {
        if (!map_.end)
            return "";
        return "<line class=\"end\" x1=\"" + num(x(*map_.end)) + "\" y1=\"" + num(kTop - 8) + "\" x2=\"" +
               num(x(*map_.end)) + "\" y2=\"" + num(bodyHeight_) + "\"/>\n<text class=\"end\" x=\"" +
               num(x(*map_.end) + 3) + "\" y=\"" + num(kTop - 2) + "\">end</text>\n";
    }

    // A reference, not a copy, unlike the music beside it.
    const ShowMap& map_;
    std::optional<TimelineMusic> music_;
    double perMs_ = 0;
    int32_t axisMs_ = 0;
    std::map<int32_t, Row, std::greater<>> rows_;  // highest track first, as drawn first
    std::vector<size_t> lanes_;                     // beside map_.bars
    double musicTop_ = 0;
    double bodyHeight_ = 0;  // the rows and the music, down to the legend
    double legendTop_ = 0;
    double height_ = 0;
};

}  // namespace

std::string timelineSvg(const ShowMap& map, const std::optional<TimelineMusic>& music)
{
    return SvgPicture(map, music).text();
}
