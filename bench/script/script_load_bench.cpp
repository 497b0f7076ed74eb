// Loading a large generated script, side by side with a baseline that only
// reads the same file line by line and splits it into tokens.
#include "script/scriptstore.h"
#include "script/tokens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// One scene line per kind in turn, some joined over two physical lines.
std::string sceneLine(int i, bool macros)
{
    const std::string time = std::to_string(i / 4) + "." + std::to_string(i % 10) + " ";
    const std::string track = "track " + std::to_string(i % 7) + " ";
    switch (i % 4) {
    case 0:
        return time + track + "type 1 duration 2.5 object pic" + std::to_string(i % 50) +
               ".jpg blendFunc GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA center " +
               (macros ? "FADE" : "opacity 0 to 1 blend") + "\n";
    case 1:
        return time + track + "type 0 duration 1.5 object ship.3ds " + (macros ? "SPIN" : "rotate 0 1 0 angle 0 to 360") +
               " translate 0 0 -5 \\\n  scale 1 1 1 to 2 2 2 envmap wireframe\n";
    case 2:
        return time + track + "sync 0 duration 8.0 object a.jpg mask m.jpg move 10 20 to 300 200\n";
    default:
        return "# a comment between the scenes\n";
    }
}

// A script of `lineCount` physical lines in the temporary folder.
std::string generatedScript(int lineCount, bool macros)
{
    static std::map<std::pair<int, bool>, std::string> made;
    const auto key = std::make_pair(lineCount, macros);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    std::string text = "# generated show\nDefault 800x600 !sound !fullscreen\nSync 2 0.5 3 0.5 \\\n  4 0.25 5 0.25\n";
    if (macros)
        text += "Define FADE opacity 0 to GL_ONE blend\nDefine SPIN rotate 0 1 0 angle 0 to 360\n";
    text += "@sync\n";
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (int i = 0; lines < lineCount; ++i) {
        const std::string line = sceneLine(i, macros);
        text += line;
        lines += static_cast<int>(std::count(line.begin(), line.end(), '\n'));
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vormix-bench-" + std::to_string(lineCount) + (macros ? "-macros" : "") + ".txt"))
                                 .string();
    std::ofstream(path, std::ios::binary) << text;
    return made[key] = path;
}

// The baseline: the file read line by line, every line split into tokens.
std::size_t readAndSplit(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> tokens;
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        tokens.clear();
        std::size_t pos = 0;
        for (std::string_view token = nextToken(line, pos); !token.empty(); token = nextToken(line, pos))
            tokens.emplace_back(token);
        count += tokens.size();
    }
    return count;
}

void BM_ReadAndSplit(benchmark::State& state)
{
    const std::string path = generatedScript(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndSplit(path));
}

void loadScript(benchmark::State& state, bool macros)
{
    const std::string path = generatedScript(static_cast<int>(state.range(0)), macros);
    for (auto _ : state) {
        CScript store;
        store.init(path.c_str());
        benchmark::DoNotOptimize(store.sceneTimes.data());
    }
}

void BM_LoadScript(benchmark::State& state)
{
    loadScript(state, false);
}

void BM_LoadScriptWithMacros(benchmark::State& state)
{
    loadScript(state, true);
}

// `lineCount` scene lines, each with two decimal values (its start and its
// duration) and a macro, in the temporary folder.
std::string decimalsAndMacroScript(int lineCount)
{
    static std::map<int, std::string> made;
    if (const auto found = made.find(lineCount); found != made.end())
        return found->second;
    std::string text = "Default !sound !fullscreen\nDefine FADE opacity 0 to 1 blend\n@sync\n";
    for (int i = 0; i < lineCount; ++i)
        text += std::to_string(i / 1000) + "." + std::to_string(i % 1000) + " track 1 type 1 duration 2.5 FADE\n";
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vormix-bench-decimals-" + std::to_string(lineCount) + ".txt"))
            .string();
    std::ofstream(path, std::ios::binary) << text;
    return made[lineCount] = path;
}

// Loading and the bare read-and-split of the same file in turn; reports the
// time per line of both and their ratio.
void loadOverSplit(benchmark::State& state, const std::string& path, int lines)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration load{}, split{};
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            CScript store;
            store.init(path.c_str());
            benchmark::DoNotOptimize(store.sceneTimes.data());
        }
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(readAndSplit(path));
        load += middle - start;
        split += Clock::now() - middle;
    }
    const auto nsPerLine = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(state.iterations()) / lines;
    };
    state.counters["load_ns_per_line"] = nsPerLine(load);
    state.counters["split_ns_per_line"] = nsPerLine(split);
    state.counters["ratio"] = nsPerLine(load) / nsPerLine(split);
}

void BM_LoadOverSplitPerLine(benchmark::State& state)
{
    const auto lines = static_cast<int>(state.range(0));
    loadOverSplit(state, decimalsAndMacroScript(lines), lines);
}

// One sync track written on a single line: `values` track numbers, each with
// a duration in decimal seconds, every one of which the loader converts.
// `lead` stands first on the line, before the values.
std::string longSyncLineScript(int values, const std::string& lead)
{
    std::string text = "Default !sound !fullscreen\nSync" + lead;
    for (int i = 0; i < values; ++i)
        text += " " + std::to_string(i % 4) + " 0." + std::to_string(100 + i % 900);
    text += "\n@sync\n";
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("vormix-bench-sync-" + std::to_string(values) + (lead.empty() ? "" : "-lead") + ".txt"))
            .string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The time per decimal value, as the ratio to reading and splitting the same
// file: a constant ratio over the lengths means conversion is linear. The
// second argument puts a word holding a point ahead of the values.
void BM_LoadLongSyncLine(benchmark::State& state)
{
    const auto values = static_cast<int>(state.range(0));
    loadOverSplit(state, longSyncLineScript(values, state.range(1) ? " x.y" : ""), values);
}

// The machine is shared: the fastest repetition is the one least disturbed.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

BENCHMARK(BM_ReadAndSplit)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadScript)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadOverSplitPerLine)->RangeMultiplier(10)->Range(1000, 1000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLongSyncLine)
    ->ArgsProduct({{5000, 20000, 40000}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScriptWithMacros)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
