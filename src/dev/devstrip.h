// Dev mode's timeline strip: the show's structure drawn over the lower part
// of the frame, with the playhead, and the time under the pointer for
// seeking by mouse. It touches no GL state that it does not give back.
#pragma once

#include "timeline/showmap.h"

#include <cstdint>
#include <optional>

class TimelineStrip {
public:
    // The window's inside size in pixels.
    void setWindow(int width, int height);
    // A new map after the script was read; the view keeps its times.
    void setMap(ShowMap map);

    bool shown() const { return shown_; }
    void toggle() { shown_ = !shown_; }

    // Draws over the frame in the back buffer, before it is shown.
    struct Marks {
        int32_t now = 0;
        bool looping = false;
        int32_t loopStart = 0;
        int32_t loopEnd = 0;
    };
    void draw(const Marks& marks) const;

    // Pointer positions in window pixels from the upper left, as SDL gives them.
    bool contains(int x, int y) const;
    int32_t timeAt(int x) const;
    // The bar under the pointer, if any.
    const SceneBar* barAt(int x, int y) const;
    // Shows the time axis `factor` times as long, the time under x staying put.
    void zoom(int x, double factor);

    // The strip's height in pixels.
    int height() const;

private:
    double xOf(int64_t time) const;
    int rowOf(int32_t track) const;
    int rowCount() const { return static_cast<int>(tracks_.size()); }
    void drawBars() const;
    void drawMarks(const Marks& marks) const;

    ShowMap map_;
    std::vector<int32_t> tracks_;  // in use, highest first: drawn first, top row
    int width_ = 640;
    int windowHeight_ = 480;
    double viewStart_ = 0;    // ms at the left edge
    double viewSpan_ = 1000;  // ms across the window
    bool shown_ = false;
};
