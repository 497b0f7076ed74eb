// The script on any bytes: preprocessing, the option section and every scene
// line through the parser, as the player reads them, without a window; and
// every batch read again as a seek reads it, which must agree with the parser.
#include "base/stdiofile.h"
#include "script/options.h"
#include "script/preprocess.h"
#include "script/scriptstore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// A seek reads a batch for its scenes' times alone, then the whole record of
// a line on its own: both must be the records the parser makes of it.
void readAsASeekDoes(CScript& store, int32_t first, const ParsedBatch& parsed)
{
    std::vector<CScene> made = store.scenes;
    const int32_t after = store.nextLine;
    store.nextLine = first;
    std::vector<std::pair<CScene, std::size_t>> timed;
    const TimedBatch batch = store.parseTiming([&](const CScene& r, std::size_t line) { timed.emplace_back(r, line); });
    require(store.nextLine == after && batch.endsShow == parsed.endsShow && timed.size() == made.size());
    require(batch.ribbonLine.has_value() == parsed.ribbon.has_value());
    const auto byLine = [](const CScene& a, const CScene& b) { return a.line < b.line; };
    std::stable_sort(made.begin(), made.end(), byLine);
    std::stable_sort(timed.begin(), timed.end(), [&](const auto& a, const auto& b) { return byLine(a.first, b.first); });
    std::vector<std::size_t> lines;
    for (const auto& t : timed)
        lines.push_back(t.second);
    std::vector<std::size_t> ascending = lines;
    std::sort(ascending.begin(), ascending.end());
    const std::vector<CScene> whole = store.parsedRecords(ascending);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const CScene& t = timed[i].first;
        const CScene& m = made[i];
        require(t.track == m.track && t.startTime == m.startTime && t.endTime == m.endTime && t.sync == m.sync &&
                t.insync == m.insync && t.syncTrack == m.syncTrack && t.syncIndex == m.syncIndex &&
                t.syncEndTime == m.syncEndTime && t.sceneKind == m.sceneKind);
        const auto at = std::lower_bound(ascending.begin(), ascending.end(), lines[i]) - ascending.begin();
        require(std::memcmp(&whole[static_cast<std::size_t>(at)], &m, sizeof m) == 0);
    }
}

// The parser stays on an "end" line once it has said that the show ended.
void parseEverySceneLine(CScript& store)
{
    while (static_cast<std::size_t>(store.nextLine) < store.sceneLines.size()) {
        const int32_t first = store.nextLine;
        store.scenes.clear();
        const ParsedBatch batch = store.parse();
        readAsASeekDoes(store, first, batch);
        if (batch.endsShow)
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    void* bytes = const_cast<uint8_t*>(data);
    const File file{fmemopen(bytes, size, "r")};
    if (!file)
        std::abort();
    CScript store;
    store.sourcePath = "data/script.txt";
    store.defineInit();
    preprocess(store, file.get());
    if (readOptionSection(store))
        parseEverySceneLine(store);
    return 0;
}
