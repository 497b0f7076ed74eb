// Where the records of a batch go in the live scene list: each before the
// first scene whose track is smaller, as if they were inserted one after
// another in line order. Written for any record with a `track`, so that the
// seek's replay orders its own records as the parser orders the scenes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace placement {

// Where a record of a batch goes, and its rank among the records that go to
// the same place.
struct Placement {
    std::size_t place;  // index of the scene it goes before; the list's size for its end
    int32_t track;
    std::size_t line;   // order in the batch
};

// The list need not be in track order (a sync scene takes the track of the
// scene it copies), so the first smaller track is found in the running
// minimum of the tracks, which only falls.
template <typename Record>
std::vector<Placement> placesInList(const std::vector<Record>& scenes, const std::vector<Record>& batch,
                                    std::size_t ahead)
{
    std::vector<int32_t> lowestSoFar;
    lowestSoFar.reserve(scenes.size() - ahead);
    for (std::size_t i = ahead; i < scenes.size(); ++i)
        lowestSoFar.push_back(lowestSoFar.empty() ? scenes[i].track : std::min(lowestSoFar.back(), scenes[i].track));
    std::vector<Placement> placements;
    placements.reserve(batch.size());
    for (std::size_t line = 0; line < batch.size(); ++line) {
        const int32_t track = batch[line].track;
        const auto first = std::partition_point(lowestSoFar.begin(), lowestSoFar.end(),
                                                [&](int32_t lowest) { return lowest >= track; });
        placements.push_back({ahead + static_cast<std::size_t>(first - lowestSoFar.begin()), track, line});
    }
    return placements;
}

// Inserts a batch in one pass: records that go before the same scene stand in
// descending track order, a later line behind an earlier one of its track.
// The list is filled from its end, so every scene behind the first record
// moves once, with its neighbours in one block. Returns where the batch's
// last record went.
template <typename Record>
std::size_t insertBatch(std::vector<Record>& scenes, const std::vector<Record>& batch, std::size_t ahead)
{
    std::vector<Placement> placements = placesInList(scenes, batch, ahead);
    std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        if (a.place != b.place)
            return a.place < b.place;
        if (a.track != b.track)
            return a.track > b.track;
        return a.line < b.line;
    });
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
    return lastRecordAt;
}

// Puts the records from `first` on, appended in line order, in descending
// track order, a later line behind an earlier one of its track. The order is
// found on small keys and each record then moves once, along the cycles of
// the permutation: sorting the records themselves would move every one of
// them many times and take a second buffer as large as the batch. Returns
// where the batch's last line went.
template <typename Record>
std::size_t sortBatch(std::vector<Record>& scenes, std::size_t first)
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
    Record* const records = scenes.data() + first;
    for (std::size_t start = 0; start < count; ++start) {
        if (source[start] == start)
            continue;
        const Record held = records[start];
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

// Each record of a small batch goes to its place on its own: the list is
// walked and shifted once per record, which for a few records costs less
// than finding every place first.
template <typename Record>
std::size_t insertOneByOne(std::vector<Record>& scenes, std::size_t listed, std::size_t ahead)
{
    std::size_t at = listed;
    for (std::size_t next = listed; next < scenes.size(); ++next) {
        const Record record = scenes[next];
        const auto begin = scenes.begin();
        const auto place = std::find_if(begin + static_cast<std::ptrdiff_t>(ahead),
                                        begin + static_cast<std::ptrdiff_t>(next),
                                        [&](const Record& s) { return s.track < record.track; });
        std::move_backward(place, begin + static_cast<std::ptrdiff_t>(next),
                           begin + static_cast<std::ptrdiff_t>(next + 1));
        *place = record;
        at = static_cast<std::size_t>(place - begin);
    }
    return at;
}

}  // namespace placement

// The records of a batch, appended to the list in line order, go to their
// places; returns where the batch's last record went. When no listed scene
// has a smaller track than any record, they all go to the end and one sort of
// them is enough. The scenes before `ahead` are known to have no track below
// any record's: none of them is looked at.
template <typename Record>
std::size_t placeBatch(std::vector<Record>& scenes, std::size_t listed, std::size_t ahead = 0)
{
    constexpr std::size_t kSmallBatch = 8;
    if (scenes.size() - listed <= kSmallBatch)
        return placement::insertOneByOne(scenes, listed, ahead);
    const auto batchStart = scenes.begin() + static_cast<std::ptrdiff_t>(listed);
    const auto byTrack = [](const Record& a, const Record& b) { return a.track < b.track; };
    const auto lowestListed = std::min_element(scenes.begin() + static_cast<std::ptrdiff_t>(ahead), batchStart, byTrack);
    const auto highestRecord = std::max_element(batchStart, scenes.end(), byTrack);
    if (lowestListed == batchStart || lowestListed->track >= highestRecord->track)
        return placement::sortBatch(scenes, listed);
    const std::vector<Record> batch(batchStart, scenes.end());
    scenes.erase(batchStart, scenes.end());
    return placement::insertBatch(scenes, batch, ahead);
}
