// Dev mode's timeline strip: the show's structure drawn over the lower part
// of the frame, a labelled row for each track and a time axis in seconds,
// with the playhead, and the time under the pointer for seeking by mouse.
// It touches no GL state that it does not give back.
#pragma once

#include "script/showmap.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TimelineStrip {
public:
    // The window's inside size in pixels.
    void setWindow(int width, int height);
    // A new map after the script was read; the view keeps its times.
    void setMap(ShowMap map);

    bool shown() const { return shown_; }
    void toggle() { shown_ = !shown_; }

    // A scene's bar where a drag would put it.
    struct BarSpan {
        int line = 0;
        int32_t start = 0;
        int32_t end = 0;
    };
    // Draws over the frame in the back buffer, before it is shown.
    struct Marks {
        int32_t now = 0;
        bool looping = false;
        int32_t loopStart = 0;
        int32_t loopEnd = 0;
        std::optional<int> selectedLine;  // its bar outlined
        std::optional<BarSpan> preview;   // drawn in place of its bar
    };
    void draw(const Marks& marks) const;

    // Pointer positions in window pixels from the upper left, as SDL gives them.
    bool contains(int x, int y) const;
    int32_t timeAt(int x) const;
    double msPerPixel() const { return viewSpan_ / width_; }
    // The bar under the pointer, if any.
    const SceneBar* barAt(int x, int y) const;
    // The bar under the pointer and the part of it: its right end, a few
    // pixels either side of it, or its body; the selected scene's bar
    // before another.
    enum class BarPart { Body, End };
    struct Grab {
        const SceneBar* bar = nullptr;
        BarPart part = BarPart::Body;
    };
    std::optional<Grab> grabAt(int x, int y, std::optional<int> selectedLine) const;
    // The bar of the scene line that starts on that line of the file.
    const SceneBar* barOfLine(int line) const;
    const ShowMap& map() const { return map_; }
    // Shows the time axis `factor` times as long, the time under x staying
    // put where it can: the view spans one frame at least and the whole show,
    // with room for "end", at most.
    void zoom(int x, double factor);

    // The strip's height in pixels.
    int height() const;

    // One row of bars: a track, or several folded into one. Templates share
    // a row of their own, and the tracks past what fits share the last row.
    struct Row {
        std::string label;  // "12", "tmpl", or "+3" for three folded tracks
        std::vector<int32_t> tracks;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    double xOf(int64_t time) const;
    int rowOf(int32_t track) const;
    std::optional<int> rowAtY(int y) const;
    const SceneBar* topBarAt(int row, int32_t from, int32_t to) const;
    std::optional<BarPart> partAt(const SceneBar& bar, int x) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int rowsThatFit() const;
    double fullSpan() const;
    void keepViewInShow();
    void layOutRows();
    void foldRowsPastFit();
    void drawBars(const Marks& marks) const;
    void outline(const BarSpan& span, int32_t track) const;
    void drawLabels() const;
    void drawAxis() const;
    void drawMarks(const Marks& marks) const;

    ShowMap map_;
    std::vector<Row> rows_;               // top row first
    std::map<int32_t, int> rowOfTrack_;   // index into rows_
    int width_ = 640;
    int windowHeight_ = 480;
    double viewStart_ = 0;    // ms at the left edge
    double viewSpan_ = 1000;  // ms across the window
    bool shown_ = false;
};
