// Seeking to the end of a 30-minute show of 10,000 scene lines with sync
// tracks, beside its baseline: loading that script. The ratio is the seek's
// cost in loads of the script.
#include "runtime/init.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/seek.h"
#include "timeline_script.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
        benchmark::DoNotOptimize(script.sceneLines.data());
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

// The floor of any exact seek: every batch parsed once, no scene retired
// and no sync step taken.
void BM_ParseEveryBatch(benchmark::State& state)
{
    loadScript();
    for (auto _ : state) {
        rewindShow();
        while (static_cast<size_t>(script.nextLine) < script.sceneLines.size())
            script.parse();
        benchmark::DoNotOptimize(script.scenes.data());
    }
}

// Loading and seeking in turn, so that both meet the same load of the
// machine; reports both and their ratio.
void BM_SeekOverLoad(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> loads, seeks;
    for (auto _ : state) {
        const auto start = Clock::now();
        loadScript();
        const auto loaded = Clock::now();
        seekShow(kEndMs);
        const auto sought = Clock::now();
        loads.push_back(std::chrono::duration<double, std::milli>(loaded - start).count());
        seeks.push_back(std::chrono::duration<double, std::milli>(sought - loaded).count());
    }
    // The machine is shared: the fastest of each is the least disturbed.
    const double load = *std::min_element(loads.begin(), loads.end());
    const double seek = *std::min_element(seeks.begin(), seeks.end());
    state.counters["load_ms"] = load;
    state.counters["seek_ms"] = seek;
    state.counters["seek_over_load"] = seek / load;
}

}  // namespace

BENCHMARK(BM_LoadScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvanceEveryFrameToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseEveryBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekOverLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
