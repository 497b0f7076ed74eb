/*
 * Works out where a dragged or nudged scene edge lands. snapDrop takes the nearest point within
 * reach, snapStep the next one in a direction; with `toPoints` both start from fixedPoints, add
 * music rows and turn the chosen point into a grid time. Row starts are found by asking `rowAt`
 * about single times, first in doubling steps and then by halving.
 */
#include "dev/snapping.h"

#include "base/showtime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// No row lasts longer; a search that goes further has left the song.
constexpr int32_t kLongestRowMs = 60000;
// A row that starts within a frame before a time is looked past for the
// frame before it: that many rows back at most.
constexpr int kRowsBack = 4;

// Two times without a row do not count as the same row, so running out of the module ends a search
// as a new row does.
bool sameRow(const std::optional<ModuleRow>& a, const std::optional<ModuleRow>& b)
{
    return a && b && a->order == b->order && a->row == b->row;
}

int32_t gridAtOrAfter(int64_t time)
{
    return gridTime(firstFrameAtOrAfter(time, kSeekGridFps), kSeekGridFps);
}

// Between a time in the row (`inside`) and one outside it, the first or last
// millisecond of the row, by halving.
int32_t rowEdge(const RowAt& rowAt, const std::optional<ModuleRow>& row, int64_t inside, int64_t outside)
{
    // `inside` stays in the row and `outside` out of it until they are neighbours. An `outside` of
    // -1 is never asked about, since the middle lies strictly between the two.
    while (std::llabs(inside - outside) > 1) {
        const int64_t middle = (inside + outside) / 2;
        (sameRow(rowAt(static_cast<int32_t>(middle)), row) ? inside : outside) = middle;
    }
    return static_cast<int32_t>(inside);
}

// Every point but the moved scene's own edges and steps.
std::vector<int32_t> fixedPoints(const SnapFacts& facts)
{
    std::vector<int32_t> points(facts.map.batches.begin(), facts.map.batches.end());
    // Without a bar on that line this stays null: the bars then all give their edges, and no steps
    // are added.
    const SceneBar* moved = nullptr;
    for (const SceneBar& bar : facts.map.bars)
        if (bar.line == facts.line)
            moved = &bar;
    for (const SceneBar& bar : facts.map.bars) {
        if (&bar == moved)
            continue;
        points.push_back(bar.start);
        points.push_back(bar.end);
        if (moved && bar.track == moved->track)
            points.insert(points.end(), bar.steps.begin(), bar.steps.end());
    }
    points.push_back(facts.loop.start);
    if (facts.loop.end)
        points.push_back(*facts.loop.end);
    return points;
}

}  // namespace

int32_t nearestGridTime(int32_t time)
{
    const int64_t before = lastFrameAtOrBefore(time, kSeekGridFps);
    const int32_t early = gridTime(before, kSeekGridFps);
    const int32_t late = gridTime(before + 1, kSeekGridFps);
    // With frames at 100 and 117, a time of 108 goes to 100, being 8 away against 9.
    return time - early <= late - time ? early : late;
}

int32_t snapDrop(int32_t time, bool toPoints, double reachMs, const SnapFacts& facts)
{
    if (!toPoints)
        return nearestGridTime(time);
    std::vector<int32_t> points = fixedPoints(facts);
    for (const std::optional<int32_t> row : {rowStartAtOrBefore(facts.rowAt, time), rowStartAfter(facts.rowAt, time)})
        if (row)
            points.push_back(*row);
    std::optional<int32_t> nearest;
    for (const int32_t point : points)
        if (std::abs(point - time) <= reachMs && (!nearest || std::abs(point - time) < std::abs(*nearest - time)))
            nearest = point;
    // Nearness was measured to the point itself and only the winner goes onto the grid, so the
    // result may lie a little past `reachMs`.
    return nearest ? gridAtOrAfter(*nearest) : nearestGridTime(time);
}

std::optional<int32_t> snapStep(int32_t time, int direction, bool toPoints, const SnapFacts& facts)
{
    if (!toPoints) {
        // Searching from one millisecond further on keeps a time already on the grid from finding
        // itself.
        if (direction > 0)
            return gridTime(firstFrameAtOrAfter(int64_t{time} + 1, kSeekGridFps), kSeekGridFps);
        if (time <= 0)
            return std::nullopt;
        return gridTime(lastFrameAtOrBefore(int64_t{time} - 1, kSeekGridFps), kSeekGridFps);
    }
    std::vector<int32_t> points = fixedPoints(facts);
    if (direction > 0) {
        if (const std::optional<int32_t> row = rowStartAfter(facts.rowAt, time))
            points.push_back(*row);
    } else {
        std::optional<int32_t> row = rowStartAtOrBefore(facts.rowAt, time - 1);
        // A row start at 1005 whose grid frame is 1017 is no step back from 1017, so the row
        // before it is tried.
        for (int back = 0; row && back < kRowsBack && gridAtOrAfter(*row) >= time; ++back)
            row = *row > 0 ? rowStartAtOrBefore(facts.rowAt, *row - 1) : std::nullopt;
        if (row)
            points.push_back(*row);
    }
    std::optional<int32_t> found;
    for (const int32_t point : points) {
        // Points are compared by their grid time, so one first shown by the frame at `time` is not
        // taken as a step.
        const int32_t at = gridAtOrAfter(point);
        const bool onTheWay = direction > 0 ? at > time : at < time;
        if (onTheWay && at >= 0 && (!found || (direction > 0 ? at < *found : at > *found)))
            found = at;
    }
    return found;
}

std::optional<int32_t> rowStartAtOrBefore(const RowAt& rowAt, int32_t time)
{
    const std::optional<ModuleRow> row = rowAt ? rowAt(time) : std::nullopt;
    if (!row)
        return std::nullopt;
    int64_t inside = time;
    // From 1000 in a row that began at 900, the probes reach 936, still inside, then 872, outside;
    // rowEdge halves that gap down to 900.
    for (int64_t step = 1;; step *= 2) {
        const int64_t probe = int64_t{time} - step;
        // No time before 0 is probed: -1 serves as the time outside, so the start found is 0 at
        // the earliest.
        if (probe < 0)
            return rowEdge(rowAt, row, inside, -1);
        if (!sameRow(rowAt(static_cast<int32_t>(probe)), row))
            return rowEdge(rowAt, row, inside, probe);
        inside = probe;
        if (step > kLongestRowMs)
            return std::nullopt;
    }
}

std::optional<int32_t> rowStartAfter(const RowAt& rowAt, int32_t time)
{
    const std::optional<ModuleRow> row = rowAt ? rowAt(time) : std::nullopt;
    if (!row)
        return std::nullopt;
    int64_t inside = time;
    for (int64_t step = 1; step <= kLongestRowMs; step *= 2) {
        const int64_t probe = int64_t{time} + step;
        const std::optional<ModuleRow> there = rowAt(static_cast<int32_t>(probe));
        if (!sameRow(there, row)) {
            // rowEdge gives the row's last millisecond here, so what follows starts one later; if
            // no row is there, the result is none.
            const int32_t next = rowEdge(rowAt, row, inside, probe) + 1;
            return rowAt(next) ? std::optional<int32_t>(next) : std::nullopt;
        }
        inside = probe;
    }
    return std::nullopt;
}
