// The checker on a script with a finding on every scene line, and on one of
// the lines a show has with a few findings among them, side by side with the
// player's loading of the same file: the checker reads the script as the
// player does and must stay within a small factor of it.
#include "check/scriptcheck.h"
#include "script/scriptstore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// A show folder whose script has `lineCount` scene lines of the kinds a show
// has, each naming one of the pictures and models data/ holds; every
// `findingEvery`-th line names a picture data/ does not hold instead.
std::string showWithFewFindings(int lineCount, int findingEvery)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vormix-bench-few-findings-" + std::to_string(lineCount) + "-" +
                                          std::to_string(findingEvery));
    std::filesystem::create_directories(folder / "data");
    constexpr int kPictures = 20;
    for (int i = 0; i < kPictures; ++i)
        std::ofstream(folder / "data" / ("pic" + std::to_string(i) + ".jpg"), std::ios::binary);
    std::ofstream(folder / "data" / "ship.3ds", std::ios::binary);
    std::ofstream script(folder / "data" / "script.txt", std::ios::binary);
    script << "Default 800x600 !sound\nSync 2 0.5 3 0.5\n@sync\n"
              "0 track 2 type 1 duration 100 object pic0.jpg insync\n"
              "0 track 3 type 1 duration 100 object pic1.jpg insync\n";
    for (int i = 0; i < lineCount; ++i) {
        const std::string time = std::to_string(i / 10) + "." + std::to_string(i % 10);
        const std::string picture =
            i % findingEvery == findingEvery - 1 ? "missing.jpg" : "pic" + std::to_string(i % kPictures) + ".jpg";
        switch (i % 3) {
        case 0:
            script << time << " track 1 type 1 duration 2.5 object " << picture
                   << " blendFunc GL_SRC_ALPHA GL_ONE center opacity 0 to 1 blend\n";
            break;
        case 1:
            script << time << " track 4 type 0 duration 1.5 object ship.3ds rotate 0 1 0 angle 0 to 360 envmap\n";
            break;
        default:
            script << time << " track 5 type 1 sync 0 duration 8.0 object " << picture << " move 10 20 to 300 200\n";
        }
    }
    return folder.string();
}

// The checker and the player's loading of the same file in turn, so that
// both meet the same state of the machine; the ratio is the checker's cost
// in loads. The second argument is how often a line has a finding.
void BM_CheckerOverPlayerLoad(benchmark::State& state)
{
    const auto lines = static_cast<int>(state.range(0));
    const auto findingEvery = static_cast<int>(state.range(1));
    const std::string folder = findingEvery == 1 ? showWithFindings(lines) : showWithFewFindings(lines, findingEvery);
    const DataFolder data(folder + "/data");
    const std::string script = folder + "/data/script.txt";
    std::FILE* null = std::fopen("/dev/null", "w");
    using Clock = std::chrono::steady_clock;
    Clock::duration load{}, checking{};
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            CScript store;
            benchmark::DoNotOptimize(store.init(script.c_str()));
        }
        const auto middle = Clock::now();
        {
            ScriptCheck check;
            checkScript(script.c_str(), data, check);
            check.report.print(null, script, check.written);
            findings = check.report.size();
        }
        load += middle - start;
        checking += Clock::now() - middle;
    }
    std::fclose(null);
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["load_ms"] = ms(load);
    state.counters["check_ms"] = ms(checking);
    state.counters["ratio"] = ms(checking) / ms(load);
    state.counters["findings"] = static_cast<double>(findings);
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
BENCHMARK(BM_CheckerOverPlayerLoad)
    ->Args({150000, 1})
    ->Args({150000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
