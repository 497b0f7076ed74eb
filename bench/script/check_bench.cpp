// The checker on a script with a finding on every scene line, side by side
// with the player's loading of the same file: the checker reads the script
// as the player does and must stay within a small factor of it.
#include "check/scriptcheck.h"
#include "script/scriptstore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A show folder whose script has `lineCount` scene lines, each naming a
// picture that data/ does not hold.
std::string showWithFindings(int lineCount)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vormix-bench-findings-" + std::to_string(lineCount));
    std::filesystem::create_directories(folder / "data");
    std::ofstream script(folder / "data" / "script.txt", std::ios::binary);
    script << "Default !sound\n@sync\n";
    for (int i = 0; i < lineCount; ++i)
        script << i << " track 1 type 1 duration 1.0 object missing" << i << ".jpg\n";
    return folder.string();
}

void BM_PlayerLoadsTheScript(benchmark::State& state)
{
    const std::string script = showWithFindings(static_cast<int>(state.range(0))) + "/data/script.txt";
    for (auto _ : state) {
        CScript store;
        benchmark::DoNotOptimize(store.load(script.c_str()));
        benchmark::DoNotOptimize(store.sceneTimes.data());
    }
}

// The checks and the printed report, as vormix-check makes them.
void BM_CheckerReportsTheScript(benchmark::State& state)
{
    const std::string folder = showWithFindings(static_cast<int>(state.range(0)));
    const DataFolder data(folder + "/data");
    const std::string script = folder + "/data/script.txt";
    std::FILE* null = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        ScriptCheck check;
        checkScript(script.c_str(), data, check);
        check.report.print(null, script, check.written);
        state.counters["findings"] = static_cast<double>(check.report.size());
    }
    std::fclose(null);
}

double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

BENCHMARK(BM_PlayerLoadsTheScript)->Arg(20000)->Arg(150000)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_CheckerReportsTheScript)->Arg(20000)->Arg(150000)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
