// Dev mode's loop section: marked with [ and ], switched on and off with L.
#pragma once

#include <cstdint>
#include <optional>

struct LoopSection {
    bool enabled = false;
    int32_t start = 0;
    std::optional<int32_t> end;  // none marked: the show's end

    // An end marked at or before the start loops nothing. An author who
    // marks a new start past an old end is on the way to marking a new
    // section, and must not be thrown back to the old one meanwhile.
    bool backwards() const { return end && *end <= start; }
    // Whether the show goes round the section.
    bool looping() const { return enabled && !backwards(); }
    // Whether the show at `time` has left the marked section and goes back.
    bool left(int32_t time) const { return looping() && end && (time < start || time >= *end); }
};
