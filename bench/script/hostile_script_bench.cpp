// Scripts built to be slow: a runaway macro on every line, side by side with
// the same lines without the macro; and one batch of many scene lines at one
// start time, side by side with a stable sort of the same records.
#include "script/scriptstore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRunawayLines = 2000;

std::string writtenScript(const std::string& name, bool runaway)
{
    std::string text = runaway ? "Define A A A\n" : "# no macro\n";
    for (int i = 0; i < kRunawayLines; ++i)
        text += "0 A x\n";
    text += "@sync\n";
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The loader names runaway lines on stderr; a benchmark's output is no place
// for them.
class SilentStderr {
public:
    SilentStderr() : saved_(dup(STDERR_FILENO))
    {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~SilentStderr()
    {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    SilentStderr(const SilentStderr&) = delete;
    SilentStderr& operator=(const SilentStderr&) = delete;

private:
    int saved_;
};

void loadEachTime(benchmark::State& state, const std::string& path)
{
    const SilentStderr silent;
    for (auto _ : state) {
        CScript store;
        benchmark::DoNotOptimize(store.load(path.c_str()));
        benchmark::DoNotOptimize(store.lineNumbers.data());
    }
}

void BM_LoadLinesWithoutMacro(benchmark::State& state)
{
    loadEachTime(state, writtenScript("vormix-bench-plain-lines.txt", false));
}

void BM_LoadRunawayMacroLines(benchmark::State& state)
{
    loadEachTime(state, writtenScript("vormix-bench-runaway-lines.txt", true));
}

std::vector<std::string> batchLines(int count)
{
    std::vector<std::string> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.push_back("0 track " + std::to_string((i * 7919) % 97) + " type 1 duration 100");
    return lines;
}

void BM_ParseOneBatch(benchmark::State& state)
{
    const std::vector<std::string> lines = batchLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        script = CScript();
        for (const std::string& line : lines)
            script.sceneLines.push_back(line);
        script.sceneTimes.assign(lines.size(), 0);
        state.ResumeTiming();
        script.parse();
        benchmark::DoNotOptimize(script.scenes.data());
    }
}

std::vector<CScene> recordsInLineOrder(int count)
{
    std::vector<CScene> records(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].track = static_cast<int32_t>((i * 7919) % 97);
        records[i].type = 1;
        records[i].duration = 100;
        records[i].endTime = 100;
    }
    return records;
}

void sortByDescendingTrack(std::vector<CScene>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const CScene& a, const CScene& b) { return a.track > b.track; });
}

// The records that the batch's lines make, already in memory, sorted the way
// the list keeps them.
void BM_StableSortOfTheRecords(benchmark::State& state)
{
    const std::vector<CScene> inLineOrder = recordsInLineOrder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CScene> records = inLineOrder;
        state.ResumeTiming();
        sortByDescendingTrack(records);
        benchmark::DoNotOptimize(records.data());
    }
}

// The same with the records written to new memory first, as the parser must.
void BM_WriteAndStableSortTheRecords(benchmark::State& state)
{
    const std::vector<CScene> inLineOrder = recordsInLineOrder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<CScene> records = inLineOrder;
        sortByDescendingTrack(records);
        benchmark::DoNotOptimize(records.data());
        state.PauseTiming();
        records = {};
        state.ResumeTiming();
    }
}

double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

BENCHMARK(BM_LoadLinesWithoutMacro)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadRunawayMacroLines)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_ParseOneBatch)->Arg(150000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_StableSortOfTheRecords)->Arg(150000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_WriteAndStableSortTheRecords)->Arg(150000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
