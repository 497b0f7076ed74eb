// The whole show as an SVG picture: a time axis in seconds, a row for each
// track in use, a bar for each scene labelled with its object and script
// line, sync steps, batches, "end", and the music's length when known.
#pragma once

#include "timeline/showmap.h"

#include <cstdint>
#include <optional>
#include <string>

std::string timelineSvg(const ShowMap& map, std::optional<int32_t> musicMs);
