// The scene line parser, CScript::parse: the next batch of scene lines (the
// next line and every line right after it with the same time) into scenes of
// the live scene list, in track order.
#include "script/scriptstore.h"

#include "base/stopsignal.h"
#include "script/sceneline.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <sys/mman.h>

namespace {

// Where a record of a batch goes, and its rank among the records that go to
// the same place.
struct Placement {
    std::size_t place;  // index of the scene it goes before; the list's size for its end
    int32_t track;
    std::size_t line;   // order in the batch
};

// Each record goes before the first scene whose track is smaller, as if the
// records were inserted one after another. The list need not be in track
// order (a sync scene takes the track of the scene it copies), so the first
// smaller track is found in the running minimum of the tracks, which only
// falls.
std::vector<Placement> placesInList(const std::vector<CScene>& scenes, const std::vector<CScene>& batch)
{
    std::vector<int32_t> lowestSoFar;
    lowestSoFar.reserve(scenes.size());
    for (const CScene& scene : scenes)
        lowestSoFar.push_back(lowestSoFar.empty() ? scene.track : std::min(lowestSoFar.back(), scene.track));
    std::vector<Placement> placements;
    placements.reserve(batch.size());
    for (std::size_t line = 0; line < batch.size(); ++line) {
        const int32_t track = batch[line].track;
        const auto first = std::partition_point(lowestSoFar.begin(), lowestSoFar.end(),
                                                [&](int32_t lowest) { return lowest >= track; });
        placements.push_back({static_cast<std::size_t>(first - lowestSoFar.begin()), track, line});
    }
    return placements;
}

// Inserts a batch in one pass: records that go before the same scene stand in
// descending track order, a later line behind an earlier one of its track.
// This is the order that inserting them one by one gives, without walking and
// shifting the list for every record. The list is filled from its end, so
// every scene behind the first record moves once, with its neighbours in one
// block. The cursor is left on the batch's last record.
void insertBatch(CScript& store, const std::vector<CScene>& batch)
{
    std::vector<Placement> placements = placesInList(store.scenes, batch);
    std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        if (a.place != b.place)
            return a.place < b.place;
        if (a.track != b.track)
            return a.track > b.track;
        return a.line < b.line;
    });
    std::vector<CScene>& scenes = store.scenes;
    const std::size_t listed = scenes.size();
    scenes.resize(listed + batch.size());
    std::size_t write = scenes.size();
    std::size_t lastRecordAt = 0;
    std::size_t unmoved = listed;  // the scenes before this stay where they are
    for (auto next = placements.rbegin(); next != placements.rend();) {
        // The scenes from this group's place on move up behind it in one block.
        const std::size_t place = next->place;
        std::move_backward(scenes.begin() + static_cast<std::ptrdiff_t>(place),
                           scenes.begin() + static_cast<std::ptrdiff_t>(unmoved),
                           scenes.begin() + static_cast<std::ptrdiff_t>(write));
        write -= unmoved - place;
        unmoved = place;
        for (; next != placements.rend() && next->place == place; ++next) {
            scenes[--write] = batch[next->line];
            if (next->line + 1 == batch.size())
                lastRecordAt = write;
        }
    }
    store.sceneCursor = scenes.begin() + static_cast<std::ptrdiff_t>(lastRecordAt);
}

// Puts the records from `first` on, appended in line order, in descending
// track order, a later line behind an earlier one of its track. The order is
// found on small keys and each record then moves once, along the cycles of
// the permutation: sorting the records themselves would move every one of
// them many times and take a second buffer as large as the batch. Returns
// where the batch's last line went.
std::size_t sortBatch(std::vector<CScene>& scenes, std::size_t first)
{
    const std::size_t count = scenes.size() - first;
    // Descending track in the high half, line order in the low half.
    std::vector<uint64_t> keys(count);
    for (std::size_t line = 0; line < count; ++line) {
        const auto rank = static_cast<uint64_t>(int64_t{INT32_MAX} - scenes[first + line].track);
        keys[line] = rank << 32 | line;
    }
    std::sort(keys.begin(), keys.end());
    // source[slot]: the line whose record goes to that slot; a slot whose
    // record is in place holds its own number.
    std::vector<uint32_t> source(count);
    std::size_t lastLineAt = 0;
    for (std::size_t slot = 0; slot < count; ++slot) {
        source[slot] = static_cast<uint32_t>(keys[slot]);
        if (source[slot] + 1 == count)
            lastLineAt = slot;
    }
    CScene* const records = scenes.data() + first;
    for (std::size_t start = 0; start < count; ++start) {
        if (source[start] == start)
            continue;
        const CScene held = records[start];
        std::size_t slot = start;
        while (source[slot] != start) {
            const std::size_t from = source[slot];
            records[slot] = records[from];
            source[slot] = static_cast<uint32_t>(slot);
            slot = from;
        }
        records[slot] = held;
        source[slot] = static_cast<uint32_t>(slot);
    }
    return first + lastLineAt;
}

// The records of a batch, appended to the list in line order, go to their
// places. When no listed scene has a smaller track than any record, they all
// go to the end and one sort of them is enough.
void placeBatch(CScript& store, std::size_t listed)
{
    std::vector<CScene>& scenes = store.scenes;
    const auto batchStart = scenes.begin() + static_cast<std::ptrdiff_t>(listed);
    const auto byTrack = [](const CScene& a, const CScene& b) { return a.track < b.track; };
    const auto lowestListed = std::min_element(scenes.begin(), batchStart, byTrack);
    const auto highestRecord = std::max_element(batchStart, scenes.end(), byTrack);
    if (lowestListed == batchStart || lowestListed->track >= highestRecord->track) {
        store.sceneCursor = scenes.begin() + static_cast<std::ptrdiff_t>(sortBatch(scenes, listed));
        return;
    }
    const std::vector<CScene> batch(batchStart, scenes.end());
    scenes.erase(batchStart, scenes.end());
    insertBatch(store, batch);
}

// Makes room in the list for a batch. The records of a large batch are written
// to memory fresh from the system, and faulting it in a page at a time costs
// more than reading and sorting the batch: backed by huge pages it takes one
// fault per 2 MB. The advice is only a hint, and memory already in the list
// is not touched by it.
void reserveForBatch(std::vector<CScene>& scenes, std::size_t batch)
{
    const std::size_t capacity = scenes.capacity();
    scenes.reserve(scenes.size() + batch);
    if (scenes.capacity() == capacity)
        return;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(scenes.data() + scenes.size());
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(scenes.data() + scenes.capacity());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (first < last)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Where scene line `index` starts in the file; 0 when the store was filled
// without line numbers.
int32_t fileLineOf(const CScript& store, int32_t index)
{
    const auto at = static_cast<std::size_t>(index);
    return at < store.sceneLineNumbers.size() ? store.sceneLineNumbers[at] : 0;
}

// The lines from nextLine on that share its start time.
std::size_t batchSize(const CScript& store)
{
    const auto first = store.sceneTimes.begin() + store.nextLine;
    return static_cast<std::size_t>(
        std::find_if(first, store.sceneTimes.end(), [&](int32_t time) { return time != *first; }) - first);
}

// How reading a batch ended.
struct BatchEnd {
    bool endsShow = false;
    bool complete = true;  // false when a stop cut the reading short
};

// Appends the records of the batch that starts at `first`, read line by
// line, to `records`. A stop asked for in the middle leaves it unfinished: it
// holds only the lines before.
BatchEnd readBatch(const CScript& store, int32_t first, std::size_t size, std::vector<CScene>& records)
{
    // Zeroed for the first line; later lines take over what they do not set.
    CScene record{};
    for (std::size_t i = 0; i < size; ++i) {
        // The frame loop ends the show after this frame; the rest of a long
        // batch is not worth reading first.
        if (stopRequested())
            return {false, false};
        const auto line = static_cast<std::size_t>(first) + i;
        // The end line's scene is not made and no line after it is read.
        if (readSceneLine(record, store.sceneLines[line]))
            return {true, true};
        if (record.sync)
            record.syncEndTime = record.endTime;
        record.line = fileLineOf(store, static_cast<int32_t>(line));
        // Room for the rest of the batch once it makes a record: a full list
        // grown for an "end" line would be held twice for nothing.
        if (records.size() == records.capacity())
            reserveForBatch(records, size - i);
        records.push_back(record);
    }
    return {};
}

// Appends the next batch's records to the list, from those kept when it was
// read before, or else read now and kept while there is room for them.
bool appendBatch(CScript& store)
{
    std::vector<CScene>& scenes = store.scenes;
    if (const auto known = store.parsedBatches.find(store.nextLine); known != store.parsedBatches.end()) {
        const std::vector<CScene>& records = known->second.records;
        reserveForBatch(scenes, records.size());
        scenes.insert(scenes.end(), records.begin(), records.end());
        return known->second.endsShow;
    }
    const std::size_t listed = scenes.size();
    const BatchEnd end = readBatch(store, store.nextLine, batchSize(store), scenes);
    const std::size_t read = scenes.size() - listed;
    if (end.complete && store.parsedRecords + read <= kParsedRecordsKept) {
        store.parsedRecords += read;
        store.parsedBatches.emplace(
            store.nextLine,
            BatchRecords{std::vector<CScene>(scenes.begin() + static_cast<std::ptrdiff_t>(listed), scenes.end()),
                         end.endsShow});
    }
    return end.endsShow;
}

}  // namespace

// One batch: the next line and every line right after it with the same time.
ParsedBatch CScript::parse()
{
    ParsedBatch batch;
    if (static_cast<std::size_t>(nextLine) >= sceneLines.size())
        return batch;
    const std::size_t listed = scenes.size();
    batch.endsShow = appendBatch(*this);
    const auto records = scenes.begin() + static_cast<std::ptrdiff_t>(listed);
    // The ribbon takes its definitions from its line, the last one read; the
    // list entry still decides when it is drawn.
    const auto ribbon = std::find_if(scenes.rbegin(), std::make_reverse_iterator(records),
                                     [](const CScene& record) { return record.sceneKind == 1; });
    if (ribbon != std::make_reverse_iterator(records))
        batch.ribbon = *ribbon;
    // At the end line nextLine stays on it.
    nextLine += static_cast<int32_t>(scenes.size() - listed);
    if (scenes.size() > listed) {
        placeBatch(*this, listed);
        batch.lastPlaced = static_cast<std::size_t>(sceneCursor - scenes.begin());
    }
    return batch;
}

std::optional<int32_t> CScript::endTime() const
{
    for (std::size_t i = 0; i < sceneLines.size() && i < sceneTimes.size(); ++i)
        if (lineEndsShow(sceneLines[i]))
            return sceneTimes[i];
    return std::nullopt;
}
