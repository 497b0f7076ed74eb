// Where a scene moved on the strip lands: always on the 60 fps frame grid,
// and, asked for (Shift), on the grid frame that shows a point the author
// times to: a module row's start, a sync step of the same track, another
// scene's start or end, a batch, the loop's marks.
#pragma once

#include "dev/loopsection.h"
#include "platform/sound.h"
#include "script/showmap.h"

#include <cstdint>
#include <functional>
#include <optional>

using RowAt = std::function<std::optional<ModuleRow>(int32_t)>;

// What the snap points come from, for the scene that starts on file line
// `line`: its own start, end and steps are no points.
struct SnapFacts {
    const ShowMap& map;
    const LoopSection& loop;
    const RowAt& rowAt;  // may be empty: no module
    int line = 0;
};

// The frame of the grid nearest to `time`; the earlier of two as near.
int32_t nearestGridTime(int32_t time);

// The drop of a bar's start or end near `time`: the nearest grid frame, or
// with `toPoints` the first grid frame at or after the snap point nearest
// to `time` within `reachMs` (the frame that first shows that point), and
// the nearest grid frame when none is that near.
int32_t snapDrop(int32_t time, bool toPoints, double reachMs, const SnapFacts& facts);

// One step from `time` (+1 later, -1 earlier): to the next grid frame, or
// with `toPoints` to the grid frame of the next snap point that way; none
// when there is none, or before 0.
std::optional<int32_t> snapStep(int32_t time, int direction, bool toPoints, const SnapFacts& facts);

// A module row's start at or before `time`, and the next row's start after
// it, to the millisecond; none without a row there.
std::optional<int32_t> rowStartAtOrBefore(const RowAt& rowAt, int32_t time);
std::optional<int32_t> rowStartAfter(const RowAt& rowAt, int32_t time);
