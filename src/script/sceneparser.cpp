// The scene line parser, CScript::parse: the next batch of scene lines (the
// next line and every line right after it with the same time) into scenes of
// the live scene list, in track order.
#include "script/scriptstore.h"

#include "base/stopsignal.h"
#include "script/placement.h"
#include "script/sceneline.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <sys/mman.h>

namespace {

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

// Reads the lines [first, first + size) of a batch one after another into
// one record, each with `readLine` (true at the "end" line), and hands every
// record made to `made` with its line's index and how many lines are left
// with it; true when it came to the "end" line. A stop asked for in the
// middle leaves the batch unfinished: it holds only the lines before.
template <typename ReadLine, typename Made>
bool readBatchLines(const CScript& store, std::size_t first, std::size_t size, ReadLine readLine, Made made)
{
    // Zeroed for the first line; later lines take over what they do not set.
    CScene record{};
    for (std::size_t i = 0; i < size; ++i) {
        // The frame loop ends the show after this frame; the rest of a long
        // batch is not worth reading first.
        if (stopRequested())
            return false;
        const std::size_t line = first + i;
        // The end line's scene is not made and no line after it is read.
        if (readLine(record, store.sceneLines[line]))
            return true;
        if (record.sync)
            record.syncEndTime = record.endTime;
        record.line = fileLineOf(store, static_cast<int32_t>(line));
        made(record, line, size - i);
    }
    return false;
}

// Appends the records of the batch at `first` to `records`.
bool readBatch(const CScript& store, int32_t first, std::size_t size, std::vector<CScene>& records)
{
    return readBatchLines(store, static_cast<std::size_t>(first), size, readSceneLine,
                          [&records](const CScene& record, std::size_t, std::size_t left) {
                              // Room for the rest of the batch once it makes a record: a
                              // full list grown for an "end" line would be held twice for nothing.
                              if (records.size() == records.capacity())
                                  reserveForBatch(records, left);
                              records.push_back(record);
                          });
}

// The first line of the batch that holds scene line `index`: batches are the
// runs of lines with one time, read from the first line on.
std::size_t batchStartOf(const CScript& store, std::size_t index)
{
    while (index > 0 && store.sceneTimes[index - 1] == store.sceneTimes[index])
        --index;
    return index;
}

}  // namespace

// One batch: the next line and every line right after it with the same time.
ParsedBatch CScript::parse()
{
    ParsedBatch batch;
    if (static_cast<std::size_t>(nextLine) >= sceneLines.size())
        return batch;
    const std::size_t listed = scenes.size();
    batch.endsShow = readBatch(*this, nextLine, batchSize(*this), scenes);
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
        batch.lastPlaced = placeBatch(scenes, listed);
        sceneCursor = scenes.begin() + static_cast<std::ptrdiff_t>(batch.lastPlaced);
    }
    return batch;
}

TimedBatch CScript::parseTiming(const std::function<void(const CScene&, std::size_t)>& made)
{
    TimedBatch batch;
    if (static_cast<std::size_t>(nextLine) >= sceneLines.size())
        return batch;
    std::size_t records = 0;
    batch.endsShow = readBatchLines(*this, static_cast<std::size_t>(nextLine), batchSize(*this), readSceneTiming,
                                    [&](const CScene& record, std::size_t line, std::size_t) {
                                        if (record.sceneKind == 1)
                                            batch.ribbonLine = line;
                                        made(record, line);
                                        ++records;
                                    });
    nextLine += static_cast<int32_t>(records);
    return batch;
}

std::vector<CScene> CScript::parsedRecords(const std::vector<std::size_t>& lines) const
{
    std::vector<CScene> records(lines.size());
    for (std::size_t k = 0; k < lines.size();) {
        // The lines wanted of one batch, read in one pass up to the last of them.
        const std::size_t first = batchStartOf(*this, lines[k]);
        std::size_t batchEnd = lines[k] + 1;
        while (batchEnd < sceneTimes.size() && sceneTimes[batchEnd] == sceneTimes[first])
            ++batchEnd;
        std::size_t upTo = k;
        while (upTo < lines.size() && lines[upTo] < batchEnd)
            ++upTo;
        std::size_t wanted = k;
        readBatchLines(*this, first, lines[upTo - 1] - first + 1, readSceneLine,
                       [&](const CScene& record, std::size_t line, std::size_t) {
                           if (wanted < upTo && line == lines[wanted])
                               records[wanted++] = record;
                       });
        k = upTo;
    }
    return records;
}

std::optional<int32_t> CScript::endTime() const
{
    for (std::size_t i = 0; i < sceneLines.size() && i < sceneTimes.size(); ++i)
        if (lineEndsShow(sceneLines[i]))
            return sceneTimes[i];
    return std::nullopt;
}
