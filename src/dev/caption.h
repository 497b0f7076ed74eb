// The window caption in dev mode: where the show is and what the author has
// set, e.g. "demo | 12.345 s | 59.9 fps | order 3 row 12 | paused | loop
// 10.000-12.000 s | script broken: line 41" (order and row with module
// music only; the script's state from the last reload, which the author
// watching the window would miss on the terminal).
// Plain ASCII: a caption with other characters stalled the window system
// connection of SDL 1.2 in a window (Xvfb).
#pragma once

#include "dev/loopsection.h"
#include "platform/sound.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct CaptionState {
    std::string show;  // the show folder's name
    int32_t timeMs = 0;  // of the frame on screen
    double framesPerSecond = 0;
    std::optional<ModuleRow> musicRow;  // the module's at timeMs
    bool paused = false;
    LoopSection loop;
    std::string pointed;  // the scene under the pointer on the strip, or empty
    std::string selected;  // the scene selected on the strip, and where a drag puts it, or empty
    std::optional<int> brokenScriptLine;  // the script no longer loads; 0 for no one line
};

std::string devCaption(const CaptionState& state);

// Decides when the caption changes: a few times a second at most while the
// show plays on, since each change costs a round trip to the window system.
// A jump of the show (a seek, a step, a pause) is written at once, with the
// frame it lands on, so that the author reads the new time as soon as the
// frame is there. Each returns the caption to set, or none when it is not
// due or would not change.
class CaptionWriter {
public:
    // Counts one frame shown.
    void frameShown() { ++frames_; }
    // The caption when its interval has passed since the last one; only
    // then is `state` asked, since finding a module's row takes a moment.
    std::optional<std::string> update(const std::function<CaptionState()>& state, uint32_t ticks);
    // The caption now, keeping the frame rate last measured until its
    // interval has passed.
    std::optional<std::string> writeNow(const CaptionState& state, uint32_t ticks);

private:
    // Measures the frame rate when its interval has passed; false before.
    bool measure(uint32_t ticks);
    std::optional<std::string> write(CaptionState state);

    uint32_t lastTicks_ = 0;
    int frames_ = 0;
    double framesPerSecond_ = 0;
    std::string shown_;
};
