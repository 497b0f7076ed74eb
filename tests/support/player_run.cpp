/*
 * Forks a child that enters the show folder, sends its output to files there and turns into the
 * program, while the parent polls for its end under a deadline. The result is put together from
 * the wait status, the resource usage and those two files, which are read only once the child has
 * been reaped.
 */
#include "player_run.h"

#include "show_folder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

[[noreturn]] void execChild(const std::string& folder, const PlayerOptions& options, const std::string& out,
                            const std::string& err)
{
    // Failures in the child leave through _exit, which skips the exit handlers and unflushed stdio
    // buffers copied from the test process; the parent then sees status 127.
    if (chdir(folder.c_str()) != 0)
        _exit(127);
    int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // putenv keeps the pointer itself, which works because options outlives the loop and execv
    // copies the environment. For a repeated name the last entry wins.
    for (const std::string& setting : options.env)
        putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv{const_cast<char*>(options.program.c_str())};
    for (const std::string& arg : options.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(options.program.c_str(), argv.data());
    _exit(127);
}

bool waitWithTimeout(pid_t pid, int timeoutMs, int& waitStatus, rusage& usage)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (wait4(pid, &waitStatus, WNOHANG, &usage) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught, so the blocking wait that follows ends; it reaps the child and
    // still fills in its status and usage.
    kill(pid, SIGKILL);
    wait4(pid, &waitStatus, 0, &usage);
    return false;
}

}  // namespace

PlayerResult runPlayer(const std::string& folder, const PlayerOptions& options)
{
    const std::string out = folder + "/.stdout";
    const std::string err = folder + "/.stderr";
    const pid_t pid = fork();
    if (pid == 0)
        execChild(folder, options, out, err);

    // The callback runs before the deadline is set, so its own time does not count towards
    // timeoutMs. The child may not have reached execv yet.
    if (options.whileRunning)
        options.whileRunning(pid);
    int waitStatus = 0;
    rusage usage{};
    PlayerResult result;
    result.timedOut = !waitWithTimeout(pid, options.timeoutMs, waitStatus, usage);
    result.peakMemoryKb = usage.ru_maxrss;
    result.exited = WIFEXITED(waitStatus);
    result.status = result.exited ? WEXITSTATUS(waitStatus) : -1;
    result.stdOut = readFile(out);
    result.stdErr = readFile(err);
    return result;
}

void preloadSdlProbe(PlayerOptions& options, const std::string& swapLog, const std::string& quitLog,
                     const std::string& videoLog)
{
    // Appended after whatever the caller has put in env, so these values replace earlier ones of
    // the same name.
    options.env.push_back("LD_PRELOAD=" SDL_PROBE);
    // The probe is preloaded ahead of a sanitizer runtime.
    options.env.push_back("ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0");
    if (!swapLog.empty())
        options.env.push_back("SWAP_PROBE_LOG=" + swapLog);
    if (!quitLog.empty())
        options.env.push_back("QUIT_PROBE_LOG=" + quitLog);
    if (!videoLog.empty())
        options.env.push_back("VIDEO_PROBE_LOG=" + videoLog);
}
