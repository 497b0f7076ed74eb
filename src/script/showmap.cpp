/*
 * Replays the scene lines of a store without touching its live scene list and turns each record
 * into a bar with a start, an end and a label. mapShow walks the batches, carrying one record
 * through the lines of each; barOf classifies a record and, for a sync scene, has syncSteps unroll
 * its track. Bars of templates get their end last, when the length of the show is known.
 */
#include "script/showmap.h"

#include "script/sceneline.h"

#include <algorithm>
#include <string_view>

namespace {

// Enough for any show worth a picture; a track of tiny steps stops there.
constexpr size_t kMaxSteps = 100000;

// The order of the tests matters: sync wins over insync, and both win over sceneKind. type counts
// only when sceneKind is 0.
BarKind kindOf(const CScene& s)
{
    if (s.sync)
        return BarKind::Sync;
    if (s.insync)
        return BarKind::Template;
    if (s.sceneKind == 1)
        return BarKind::Ribbon;
    if (s.sceneKind != 0)
        return BarKind::Nothing;
    if (s.type == 0)
        return BarKind::Model;
    return s.type == 1 ? BarKind::Picture : BarKind::Nothing;
}

// The first operand of the line's last "object"; empty when it names none.
std::string objectNamed(std::string_view line)
{
    const std::optional<KeywordUse> use = lastUse(line, "object");
    if (!use)
        return {};
    if (use->hasTo)
        return std::string(use->from[0]) + " to " + std::string(use->to[0]);
    return std::string(use->from[0]);
}

// The track repeats for as long as the scene lives; a step of no length
// changes nothing that a picture could show.
std::vector<int32_t> syncSteps(const CScript& store, const CScene& s, int32_t start)
{
    std::vector<int32_t> steps;
    if (s.syncTrack < 0 || static_cast<size_t>(s.syncTrack) >= store.syncTracks.size())
        return steps;
    const SyncTrack& entries = store.syncTracks[static_cast<size_t>(s.syncTrack)];
    // Without one positive duration the loop below would never add a step or advance the time, and
    // an empty track would have no entry to index.
    if (std::none_of(entries.begin(), entries.end(), [](const SYNC& e) { return e.duration > 0; }))
        return steps;
    // Summed in 64 bits, as a step may pass the int32_t range; a kept value lies below syncEndTime
    // and fits. From 1000 with durations 300 and 200 and an end of 2000, the steps are 1300, 1500
    // and 1800; 2000 is left out.
    int64_t at = start;
    for (size_t i = 0; steps.size() < kMaxSteps; i = (i + 1) % entries.size()) {
        if (entries[i].duration <= 0)
            continue;
        at += entries[i].duration;
        if (at >= s.syncEndTime)
            break;
        steps.push_back(static_cast<int32_t>(at));
    }
    return steps;
}

// A template's end is only provisional here; mapShow replaces it.
SceneBar barOf(const CScript& store, const CScene& s, int32_t readAt, const std::string& object, int line)
{
    SceneBar bar;
    bar.start = readAt;
    bar.track = s.track;
    bar.line = line;
    bar.kind = kindOf(s);
    bar.end = bar.kind == BarKind::Sync ? s.syncEndTime : s.endTime;
    bar.object = object.empty() ? "-" : object;
    if (bar.kind == BarKind::Sync) {
        bar.object = "sync track " + std::to_string(s.syncTrack);
        bar.steps = syncSteps(store, s, readAt);
    } else if (bar.kind == BarKind::Ribbon) {
        bar.object = "ribbon";
    }
    return bar;
}

}  // namespace

const char* barKindName(BarKind kind)
{
    switch (kind) {
    case BarKind::Picture:
        return "picture";
    case BarKind::Model:
        return "model";
    case BarKind::Ribbon:
        return "ribbon";
    case BarKind::Sync:
        return "sync";
    case BarKind::Template:
        return "template";
    case BarKind::Nothing:
        break;
    }
    return "nothing";
}

ShowMap mapShow(const CScript& store)
{
    ShowMap map;
    const size_t lines = std::min(store.sceneLines.size(), store.sceneTimes.size());
    int32_t readAt = 0;
    // With batch times 5000 and then 3000, the second batch is read at 5000 too, since readAt
    // never goes back.
    for (size_t first = 0; first < lines && !map.end;) {
        // A batch is read once its time has come and the batch before it is read.
        readAt = std::max(readAt, store.sceneTimes[first]);
        map.batches.push_back(readAt);
        // Record and object name start afresh with each batch; within it, a line that names no
        // object keeps the name from an earlier line.
        CScene record{};
        std::string object;
        size_t i = first;
        for (; i < lines && store.sceneTimes[i] == store.sceneTimes[first]; ++i) {
            const std::string_view line = store.sceneLines[i];
            if (readSceneLine(record, line)) {
                map.end = readAt;
                break;
            }
            if (record.sync)
                record.syncEndTime = record.endTime;
            if (std::string named = objectNamed(line); !named.empty())
                object = std::move(named);
            const int fileLine = i < store.sceneLineNumbers.size() ? store.sceneLineNumbers[i] : 0;
            map.bars.push_back(barOf(store, record, readAt, object, fileLine));
        }
        first = i;
    }
    map.length = map.end.value_or(0);
    // Without an "end" line the latest bar decides, templates counting with their own endTime, so
    // this has to come before their ends are overwritten.
    if (!map.end)
        for (const SceneBar& bar : map.bars)
            map.length = std::max(map.length, bar.end);
    for (SceneBar& bar : map.bars)
        if (bar.kind == BarKind::Template)
            bar.end = map.length;
    return map;
}
