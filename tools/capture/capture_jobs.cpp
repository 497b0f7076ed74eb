#include "capture_jobs.h"

#include "capture_join.h"
#include "capture_outputs.h"
#include "progress.h"

#include "base/showpaths.h"
#include "base/showtime.h"
#include "base/stopsignal.h"
#include "script/scriptstore.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Each process starts the show and seeks to its stretch: below this many
// frames a stretch costs more to start than to render.
constexpr int64_t kFramesPerJob = 30;
constexpr auto kPollInterval = std::chrono::milliseconds(100);

// The capture's frames [first, end) as the script gives them; nothing when
// the capture would refuse the show, which a capture in one process then
// says as it always does.
std::optional<std::pair<int64_t, int64_t>> frameRange(const CaptureOptions& options)
{
    CScript store;
    const std::string scriptPath = (options.showFolder.empty() ? "" : options.showFolder + "/") + kScriptPath;
    if (store.init(scriptPath.c_str()).failure)
        return std::nullopt;
    const std::optional<int32_t> end = store.endTime();
    if (!options.durationMs && !end)
        return std::nullopt;
    const int64_t bound = options.durationMs ? std::min<int64_t>(int64_t{options.startMs} + *options.durationMs, INT32_MAX)
                                             : *end;
    if (options.startMs > 0 && end && *end <= options.startMs)
        return std::nullopt;
    const int64_t first = firstFrameAtOrAfter(options.startMs, options.fps);
    const int64_t last = firstFrameAtOrAfter(std::max<int64_t>(bound, 0), options.fps);
    if (last <= first)
        return std::nullopt;
    return std::make_pair(first, last);
}

// The command line of a part: the capture's own, without its outputs and
// its jobs, so that every time and name is read as the user wrote it.
std::vector<std::string> partArguments(int argc, char** argv, int index, int count)
{
    std::vector<std::string> args{"/proc/self/exe", "--part", std::to_string(index) + "/" + std::to_string(count)};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--jobs" || arg == "--output" || arg == "--png" || arg == "--wav") {
            ++i;
            continue;
        }
        args.push_back(arg);
    }
    return args;
}

// One process rendering one part into its file, its messages into another.
struct Job {
    pid_t pid = -1;
    std::string part;
    std::string messages;
    int64_t counted = 0;       // bytes of the part already counted
    int frames = 0;            // frames in those bytes
    bool soundtrackRead = false;
    std::optional<int> status;
};

pid_t spawn(const std::vector<std::string>& args, const Job& job)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, job.part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, job.messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The frames a part holds so far, counted from the records written whole.
void countFrames(Job& job)
{
    std::FILE* in = std::fopen(job.part.c_str(), "rb");
    if (!in)
        return;
    for (;;) {
        if (std::fseek(in, static_cast<long>(job.counted), SEEK_SET) != 0)
            break;
        char line[256];
        if (!std::fgets(line, sizeof line, in) || std::strchr(line, '\n') == nullptr)
            break;
        const auto lineBytes = static_cast<int64_t>(std::strlen(line));
        unsigned long long bytes = 0;
        long width = 0, height = 0;
        const bool frame = std::sscanf(line, "frame %ld %ld %llu", &width, &height, &bytes) == 3;
        const bool soundtrack = !frame && !job.soundtrackRead && std::sscanf(line, "soundtrack %llu", &bytes) == 1;
        // Before the soundtrack only the first line; after the frames the last.
        if (!frame && !soundtrack && (job.soundtrackRead || job.counted > 0))
            break;
        struct stat status {};
        if (fstat(fileno(in), &status) != 0 || status.st_size < job.counted + lineBytes + static_cast<int64_t>(bytes))
            break;
        job.counted += lineBytes + static_cast<int64_t>(bytes);
        job.soundtrackRead = job.soundtrackRead || soundtrack;
        if (frame)
            ++job.frames;
    }
    std::fclose(in);
}

int framesRendered(const std::vector<Job>& jobs)
{
    return std::accumulate(jobs.begin(), jobs.end(), 0, [](int sum, const Job& job) { return sum + job.frames; });
}

void copyMessages(const std::string& path, long& from)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return;
    std::fseek(in, from, SEEK_SET);
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        std::fwrite(chunk, 1, got, stderr);
        from += static_cast<long>(got);
    }
    std::fclose(in);
}

void endAll(std::vector<Job>& jobs)
{
    for (Job& job : jobs)
        if (!job.status && job.pid > 0)
            kill(job.pid, SIGTERM);
    for (Job& job : jobs)
        if (!job.status && job.pid > 0) {
            int status = 0;
            while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
            }
            job.status = 1;
        }
}

// The work folder goes whatever way the capture ends.
class WorkFolder {
public:
    WorkFolder() : path_(fs::temp_directory_path() / ("vormix-capture-" + std::to_string(getpid())))
    {
        std::error_code error;
        fs::create_directories(path_, error);
        if (error)
            failSetup(path_.string(), error.message());
    }
    ~WorkFolder() { remove(); }
    void remove()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Waits for every job, keeping the progress line and passing on the first
// part's messages (the others say the same); the first job that fails ends
// the others, and its messages and status are the capture's.
int waitForJobs(std::vector<Job>& jobs, Progress& progress, WorkFolder& work)
{
    long forwarded = 0;
    for (;;) {
        int running = 0;
        for (Job& job : jobs) {
            if (job.status)
                continue;
            int status = 0;
            const pid_t done = waitpid(job.pid, &status, WNOHANG);
            if (done == 0) {
                ++running;
            } else {
                job.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
                if (*job.status != 0) {
                    endAll(jobs);
                    if (stopRequested())
                        break;
                    // The first part's messages were passed on as they came.
                    if (&job != &jobs.front())
                        forwarded = 0;
                    copyMessages(job.messages, forwarded);
                    work.remove();
                    return *job.status;
                }
            }
            countFrames(job);
        }
        copyMessages(jobs.front().messages, forwarded);
        if (stopRequested())
            break;
        // The first part's warnings come before its first frame: the progress
        // line follows them.
        if (jobs.front().frames > 0 || jobs.front().status)
            progress.update(framesRendered(jobs));
        if (running == 0)
            return 0;
        std::this_thread::sleep_for(kPollInterval);
    }
    work.remove();
    failStopped(0);
}

}  // namespace

std::optional<int> captureInJobs(const CaptureOptions& options, int argc, char** argv)
{
    const bool chosen = options.jobs > 0;
    int count = chosen ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::optional<std::pair<int64_t, int64_t>> range = count > 1 ? frameRange(options) : std::nullopt;
    if (!range)
        return std::nullopt;
    const int64_t frames = range->second - range->first;
    count = static_cast<int>(std::min<int64_t>(count, chosen ? frames : frames / kFramesPerJob));
    if (count <= 1)
        return std::nullopt;

    catchStopSignals();
    WorkFolder work;
    std::vector<Job> jobs(static_cast<size_t>(count));
    std::vector<std::string> parts;
    for (int k = 0; k < count; ++k) {
        Job& job = jobs[static_cast<size_t>(k)];
        job.part = work.file("part" + std::to_string(k + 1));
        job.messages = work.file("part" + std::to_string(k + 1) + ".log");
        job.pid = spawn(partArguments(argc, argv, k + 1, count), job);
        if (job.pid < 0) {
            endAll(jobs);
            failSetup("", std::string("cannot start the processes of --jobs: ") + std::strerror(errno));
        }
        parts.push_back(job.part);
    }
    Progress rendering(options.durationMs ? std::optional<int>(gridTime(range->second, options.fps)) : std::nullopt,
                       options.fps, static_cast<int>(range->first));
    if (const int status = waitForJobs(jobs, rendering, work); status != 0)
        return status;
    joinParts(parts, options, &rendering, [&work] { work.remove(); });
    return 0;
}
