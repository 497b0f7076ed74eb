// Dev mode's timeline strip at the smallest window a script asks for,
// 640x480: its rows, its zoom, and its pixels drawn into a real GL frame.
#include "dev/devstrip.h"
#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Pictures from 0 to 10 s on tracks 1 to `tracks`, templates on 30 to 32,
// "end" at 30 s.
ShowMap showOf(int tracks)
{
    ShowMap map;
    for (int track = 1; track <= tracks; ++track)
        map.bars.push_back({0, 10000, track, track, BarKind::Picture, "a.jpg", {}});
    for (int track = 30; track <= 32; ++track)
        map.bars.push_back({0, 30000, track, track, BarKind::Template, "t.jpg", {}});
    map.batches = {0};
    map.end = 30000;
    map.length = 30000;
    return map;
}

TimelineStrip stripOf(int tracks)
{
    TimelineStrip strip;
    strip.setWindow(kWidth, kHeight);
    strip.setMap(showOf(tracks));
    return strip;
}

std::vector<std::string> labels(const TimelineStrip& strip)
{
    std::vector<std::string> found;
    for (const TimelineStrip::Row& row : strip.rows())
        found.push_back(row.label);
    return found;
}

struct Pixel {
    int r, g, b;
};

Pixel at(const std::vector<uint8_t>& rgb, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

}  // namespace

// Templates share one row under the tracks that draw; past the rows that fit
// in two fifths of the window, the last row takes the rest.
TEST(DevStrip, RowsAreLabelledAndTheRestFoldIntoTheLast)
{
    EXPECT_EQ(labels(stripOf(2)), (std::vector<std::string>{"2", "1", "tmpl"}));
    const TimelineStrip many = stripOf(20);
    const std::vector<std::string> rows = labels(many);
    ASSERT_EQ(rows.size(), 11u) << "(192 - 30 - 2) / 14 rows fit";
    EXPECT_EQ(rows.front(), "20");
    EXPECT_EQ(rows[9], "11");
    EXPECT_EQ(rows.back(), "+13") << "tracks 10 to 1 and the three templates";
    EXPECT_LE(many.height(), kHeight * 2 / 5);
}

TEST(DevStrip, ZoomStaysBetweenAFrameAndTheWholeShow)
{
    TimelineStrip strip = stripOf(2);
    EXPECT_EQ(strip.timeAt(0), 0);
    EXPECT_EQ(strip.timeAt(kWidth), 31500) << "the whole show, with room for \"end\"";
    for (int i = 0; i < 40; ++i)
        strip.zoom(320, 0.5);
    EXPECT_NEAR(strip.timeAt(kWidth) - strip.timeAt(0), 1000 / 60.0, 1) << "one frame across";
    for (int i = 0; i < 40; ++i)
        strip.zoom(600, 2);
    EXPECT_EQ(strip.timeAt(0), 0);
    EXPECT_EQ(strip.timeAt(kWidth), 31500);
}

// Each row's bar is as high as a label; the label, the axis' seconds and
// "end" are drawn inside the window.
TEST(DevStrip, BarsLabelsSecondsAndEndAreSeen)
{
    openTestWindow(kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TimelineStrip strip = stripOf(2);
    strip.toggle();
    TimelineStrip::Marks marks;
    marks.now = 5000;
    strip.draw(marks);
    const std::vector<uint8_t> rgb = readFrameRgb(kWidth, kHeight);
    const int top = strip.height();

    // The pictures' bars, at 6 s.
    const int sixSeconds = static_cast<int>(kWidth * 6 / 31.5);
    int barRows = 0;
    for (int y = 0; y < top; ++y) {
        const Pixel p = at(rgb, sixSeconds, y);
        barRows += p.b > p.r + 40;  // picture blue
    }
    EXPECT_GE(barRows, 2 * 12) << "two picture rows at least 12 pixels high";

    // The label "2" of the top row at the left edge, light on its backdrop.
    int light = 0;
    for (int y = top - 30 - 14; y < top - 30; ++y)
        for (int lx = 0; lx < 10; ++lx)
            light += at(rgb, lx, y).r > 150;
    EXPECT_GT(light, 10) << "no label on the top row";

    // Seconds along the top: light pixels in the axis' line at several places.
    int marked = 0;
    for (int column = 0; column < kWidth; column += 4) {
        bool seen = false;
        for (int y = top - 12; y < top; ++y)
            seen = seen || at(rgb, column, y).r > 120;
        marked += seen;
    }
    EXPECT_GT(marked, 10) << "no seconds on the axis";

    // "end" at 30 s of the 31.5 s across, red from the foot of the strip up.
    int redAtFoot = -1;
    for (int column = kWidth - 40; column < kWidth; ++column) {
        const Pixel p = at(rgb, column, 1);
        if (p.r > 180 && p.g < 90 && p.b < 90) {
            redAtFoot = column;
            break;
        }
    }
    EXPECT_NEAR(redAtFoot, kWidth * 30 / 31.5, 2) << "\"end\" is not where it should be, or not seen";
}

// The selected scene's bar is outlined in white; a bar being dragged is
// drawn where the drop would put it, and no longer where it was.
TEST(DevStrip, TheSelectedBarIsOutlinedAndADraggedOneIsDrawnWhereItGoes)
{
    openTestWindow(kWidth, kHeight);
    TimelineStrip strip = stripOf(2);
    strip.toggle();
    const int top = strip.height() - 30;  // under the axis band: track 2's row first
    const auto drawn = [&](const TimelineStrip::Marks& marks) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        strip.draw(marks);
        return readFrameRgb(kWidth, kHeight);
    };
    const auto isBlue = [](Pixel p) { return p.b > p.r + 40; };
    TimelineStrip::Marks marks;
    const std::vector<uint8_t> plain = drawn(marks);
    marks.selectedLine = 2;
    const std::vector<uint8_t> selected = drawn(marks);
    EXPECT_LT(at(plain, 100, top - 1).r, 100) << "no outline without a selection";
    EXPECT_GT(at(selected, 100, top - 1).r, 240);
    EXPECT_GT(at(selected, 100, top - 1).b, 240);
    EXPECT_TRUE(isBlue(at(selected, 100, top - 7))) << "the bar inside the outline";

    marks.preview = TimelineStrip::BarSpan{2, 15000, 25000};
    const std::vector<uint8_t> dragged = drawn(marks);
    EXPECT_TRUE(isBlue(at(dragged, 400, top - 7))) << "the bar at 15 to 25 s";
    EXPECT_FALSE(isBlue(at(dragged, 100, top - 7))) << "the bar left where it was";
    EXPECT_GT(at(dragged, 400, top - 1).r, 240) << "outlined where it goes";
}
