// The whole show as an SVG picture: a time axis in seconds, a row for each
// track in use, a bar for each scene labelled with its object and script
// line, sync steps, batches, "end" with what lies past it dimmed, the music
// with its name and length when known, and a legend of the colours.
#pragma once

#include "script/showmap.h"

#include <cstdint>
#include <optional>
#include <string>

struct TimelineMusic {
    std::string name;  // as the player opens it, "data/song.xm"
    int32_t lengthMs = 0;
};

std::string timelineSvg(const ShowMap& map, const std::optional<TimelineMusic>& music);
