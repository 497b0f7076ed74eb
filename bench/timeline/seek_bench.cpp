// Seeking to the end of a 30-minute show of 10,000 scene lines with sync
// tracks, beside its baseline: loading that script. The ratio is the seek's
// cost in loads of the script. A seek after the first goes on from the last
// checkpoint that the replays before it left, as each seek of an author's
// session after the first does.
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/seek.h"
#include "timeline_script.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSceneLines = 10000;
constexpr int kShowSeconds = 30 * 60;
constexpr int32_t kEndMs = kShowSeconds * 1000;

const std::string& scriptPath()
{
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / "vormix-bench-seek-script.txt").string();
        std::ofstream(file, std::ios::binary) << busyTimelineScript(kSceneLines, kShowSeconds);
        return file;
    }();
    return path;
}

void loadScript()
{
    script = CScript();
    einit.setDefaults();
    script.init(scriptPath().c_str());
}

void BM_LoadScript(benchmark::State& state)
{
    for (auto _ : state) {
        loadScript();
        benchmark::DoNotOptimize(script.sceneTimes.data());
    }
}

void BM_SeekToEnd(benchmark::State& state)
{
    loadScript();
    for (auto _ : state) {
        seekShow(kEndMs);
        benchmark::DoNotOptimize(script.scenes.data());
    }
    state.counters["scenes_left"] = static_cast<double>(script.scenes.size());
}

// The first seek after a load, every time: a new revision drops the
// checkpoints of the seek before, and the replay leaves them afresh.
void BM_FirstSeekToEnd(benchmark::State& state)
{
    loadScript();
    for (auto _ : state) {
        script.forgetParsed();
        seekShow(kEndMs);
        benchmark::DoNotOptimize(script.scenes.data());
    }
}

// The replay from 0 every time: a script of revision 0 keeps no checkpoints.
// What the checkpoints save.
void BM_SeekToEndWithoutCheckpoints(benchmark::State& state)
{
    loadScript();
    script.revision = 0;
    for (auto _ : state) {
        seekShow(kEndMs);
        benchmark::DoNotOptimize(script.scenes.data());
    }
}

// The seek as every frame of the grid advanced: what skipping saves.
void BM_AdvanceEveryFrameToEnd(benchmark::State& state)
{
    loadScript();
    for (auto _ : state) {
        rewindShow();
        for (int64_t frame = 0; gridTime(frame, kSeekGridFps) < kEndMs; ++frame)
            effect.advance(gridTime(frame, kSeekGridFps));
        benchmark::DoNotOptimize(script.scenes.data());
    }
}

// The floor of any exact seek: every batch parsed once into an empty list,
// no scene retired and no sync step taken.
void BM_ParseEveryBatch(benchmark::State& state)
{
    loadScript();
    for (auto _ : state) {
        rewindShow();
        while (static_cast<size_t>(script.nextLine) < script.sceneLines.size()) {
            script.parse();
            benchmark::DoNotOptimize(script.scenes.data());
            script.scenes.clear();
        }
    }
}

// What a first seek reads of the script: every batch for its scenes' times.
void BM_ReadTimingOfEveryBatch(benchmark::State& state)
{
    loadScript();
    size_t records = 0;
    for (auto _ : state) {
        script.nextLine = 0;
        while (static_cast<size_t>(script.nextLine) < script.sceneLines.size())
            script.parseTiming([&records](const CScene&, size_t) { ++records; });
    }
    benchmark::DoNotOptimize(records);
}

// Processor time of this thread in ms: on a shared machine the wall clock
// counts the other processes too.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Loading and seeking in turn, so that both meet the same state of the
// machine; reports both, the first seek after the load (which replays from 0)
// and the ratios.
void BM_SeekOverLoad(benchmark::State& state)
{
    std::vector<double> loads, firstSeeks, seeks;
    for (auto _ : state) {
        const double start = threadMs();
        loadScript();
        const double loaded = threadMs();
        seekShow(kEndMs);
        const double first = threadMs();
        seekShow(kEndMs);
        const double again = threadMs();
        loads.push_back(loaded - start);
        firstSeeks.push_back(first - loaded);
        seeks.push_back(again - first);
    }
    // The machine is shared: the median of each is the least disturbed by
    // a few unlucky runs.
    const double load = median(loads);
    const double firstSeek = median(firstSeeks);
    const double seek = median(seeks);
    state.counters["load_ms"] = load;
    state.counters["first_seek_ms"] = firstSeek;
    state.counters["seek_ms"] = seek;
    state.counters["first_seek_over_load"] = firstSeek / load;
    state.counters["seek_over_load"] = seek / load;
}

}  // namespace

// First, while the heap is as a real start-up finds it: after the other
// benchmarks' thousands of loads, loading gets faster than it ever is in use.
BENCHMARK(BM_SeekOverLoad)->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(BM_LoadScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSeekToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekToEndWithoutCheckpoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvanceEveryFrameToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseEveryBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTimingOfEveryBatch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
