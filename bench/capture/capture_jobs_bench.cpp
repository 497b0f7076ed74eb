// vormix-capture of the example show in two processes beside one, run as
// the user runs it, turn about: the ratios are the speed over real time and
// over the capture in one process (medians of the pairs).
//   xvfb-run -a -s "-screen 0 1280x1024x24" capture_jobs_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kShowSeconds = 12;

// Wall seconds of one capture to /dev/null.
double captureSeconds(const std::string& jobs, benchmark::State& state)
{
    std::vector<std::string> args{VORMIX_CAPTURE, "--jobs", jobs, "--duration", "12", "--wav", "/dev/null",
                                  VORMIX_EXAMPLE_DIR};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the capture failed");
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_CaptureInTwoJobs(benchmark::State& state)
{
    std::vector<double> overRealTime, overOneJob;
    for (auto _ : state) {
        const double one = captureSeconds("1", state);
        const double two = captureSeconds("2", state);
        state.SetIterationTime(two);
        overRealTime.push_back(kShowSeconds / two);
        overOneJob.push_back(one / two);
    }
    state.counters["two_jobs_over_real_time"] = median(overRealTime);
    state.counters["two_jobs_over_one_job"] = median(overOneJob);
}

}  // namespace

BENCHMARK(BM_CaptureInTwoJobs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
