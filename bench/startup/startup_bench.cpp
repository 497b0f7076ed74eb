// The player's start-up to its first frame on the example show, in a window,
// beside a bare SDL program that opens the same window and shows one frame.
// Both run as processes, turn about, each ended at its first frame by a
// preloaded library; the ratio is the median of the pairs' ratios, so that
// a load that comes and goes weighs on both sides alike.
//   xvfb-run -a -s "-screen 0 1280x1024x24" startup_bench
// The sound goes to SDL's dummy driver in both: no device is opened. The
// muted run shows what the music adds: in our runs most of the gap.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& showCopy()
{
    static const fs::path copy = [] {
        const fs::path folder = fs::temp_directory_path() / ("vormix-startup-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        fs::copy(fs::path(VORMIX_EXAMPLE_DIR) / "data", folder / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return folder;
    }();
    return copy;
}

struct Run {
    double wallMs = 0;
    double cpuMs = 0;  // the process's own, user and system
};

// Runs `args` to its end; the benchmark stops on a program that fails.
Run runToFirstFrame(std::vector<std::string> args, benchmark::State& state)
{
    setenv("LD_PRELOAD", FIRST_FRAME_EXIT, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError(("failed: " + args[0]).c_str());
    unsetenv("LD_PRELOAD");
    const auto toMs = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            toMs(usage.ru_utime) + toMs(usage.ru_stime)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration starts the bare program and the player once; the time is
// the player's. `playerArgs` come after the show folder.
void startupToFirstFrame(benchmark::State& state, const std::vector<std::string>& playerArgs)
{
    std::vector<std::string> player{VORMIX_PLAYER, "--window", showCopy().string()};
    player.insert(player.end(), playerArgs.begin(), playerArgs.end());
    std::vector<double> bareMs, playerMs, wallRatio, cpuRatio;
    for (auto _ : state) {
        const Run bare = runToFirstFrame({BARE_WINDOW}, state);
        const Run played = runToFirstFrame(player, state);
        state.SetIterationTime(played.wallMs / 1e3);
        bareMs.push_back(bare.wallMs);
        playerMs.push_back(played.wallMs);
        wallRatio.push_back(played.wallMs / bare.wallMs);
        cpuRatio.push_back(played.cpuMs / bare.cpuMs);
    }
    state.counters["bare_ms"] = median(bareMs);
    state.counters["player_ms"] = median(playerMs);
    state.counters["ratio"] = median(wallRatio);
    state.counters["cpu_ratio"] = median(cpuRatio);
}

}  // namespace

// As a user starts it, music and all.
BENCHMARK_CAPTURE(startupToFirstFrame, player, std::vector<std::string>{})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
// Without the music: what the rest of the start-up costs.
BENCHMARK_CAPTURE(startupToFirstFrame, player_muted, std::vector<std::string>{"--mute"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
