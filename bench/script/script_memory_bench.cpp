// Peak memory of loading, playing and checking long scripts, per scene line,
// side by side with a baseline that holds the file's text in memory: the
// ratio says how many times its text each costs. Each runs in a fresh
// process (script_peak), whose peak resident size the kernel reports.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace {

constexpr int kSceneLines = 1000000;

// Scene lines of about 40 bytes at distinct times, as a long show has them.
const std::string& longScript()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "vormix-bench-long-script.txt").string();
        std::ofstream out(file, std::ios::binary);
        out << "Default !sound\n@sync\n";
        for (int i = 0; i < kSceneLines; ++i)
            out << i << " track 1 type 1 duration 2.0 blend\n";
        return file;
    }();
    return path;
}

// A script in a folder of its own under the temporary folder: kSceneLines
// times `line` at one time, then the end.
std::string oneTimeScript(const char* folderName, const char* line)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "script.txt").string();
    std::ofstream out(file, std::ios::binary);
    out << "Default !sound\n@sync\n";
    for (int i = 0; i < kSceneLines; ++i)
        out << line;
    out << "2000 end\n";
    return file;
}

// As many lines in one batch, each a running image layer: the whole batch is
// in the scene list at once. Its folder holds no a.jpg, so the checker finds
// an error on every line.
const std::string& oneBatchScript()
{
    static const std::string path =
        oneTimeScript("vormix-bench-one-batch", "1000 track 1 type 1 duration 10 object a.jpg\n");
    return path;
}

// As many short lines at one time, each with a finding of the checker's
// (it has no type), as a script made by a program might have them.
const std::string& findingEachLineScript()
{
    static const std::string path = oneTimeScript("vormix-bench-findings", "0 track 1 duration 9\n");
    return path;
}

// The peak resident size, in bytes, of script_peak doing `what` with
// `script`; 0 when it could not be run or failed.
double peakBytes(const char* what, const std::string& script)
{
    char* argv[] = {const_cast<char*>(SCRIPT_PEAK), const_cast<char*>(what), const_cast<char*>(script.c_str()),
                    nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, SCRIPT_PEAK, nullptr, nullptr, argv, environ) != 0)
        return 0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// What the process adds to the peak of one that does nothing.
void reportPeak(benchmark::State& state, const char* what, const std::string& script)
{
    const double textBytes = static_cast<double>(std::filesystem::file_size(script));
    double added = 0;
    for (auto _ : state) {
        const double peak = peakBytes(what, script);
        const double none = peakBytes("none", script);
        if (peak == 0 || none == 0) {
            state.SkipWithError("script_peak could not be run");
            return;
        }
        added = peak - none;
    }
    state.counters["peak_bytes_per_line"] = added / kSceneLines;
    state.counters["text_bytes_per_line"] = textBytes / kSceneLines;
    state.counters["times_the_text"] = added / textBytes;
}

void BM_PeakOfHoldingTheText(benchmark::State& state)
{
    reportPeak(state, "text", longScript());
}

// Loading as the player does: reading, preprocessing and the scene table.
void BM_PeakOfLoadingTheScript(benchmark::State& state)
{
    reportPeak(state, "load", longScript());
}

// The player's peak is its scene list: a million scenes of one batch.
void BM_PeakOfPlayingOneBatch(benchmark::State& state)
{
    reportPeak(state, "play", oneBatchScript());
}

void BM_PeakOfCheckingOneBatch(benchmark::State& state)
{
    reportPeak(state, "check", oneBatchScript());
}

void BM_PeakOfCheckingAFindingOnEachLine(benchmark::State& state)
{
    reportPeak(state, "check", findingEachLineScript());
}

}  // namespace

BENCHMARK(BM_PeakOfHoldingTheText)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakOfLoadingTheScript)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakOfPlayingOneBatch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakOfCheckingOneBatch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakOfCheckingAFindingOnEachLine)->Iterations(1)->Unit(benchmark::kMillisecond);
