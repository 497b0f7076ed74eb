/*
 * Starts ffmpeg, waits for it and reaps it. The constructor spawns the child and keeps either its
 * pid or the spawn error, which startFailure() words for the caller; spawnFfmpeg puts the shared
 * options in front and hands out a process only when there was no such error. wait() polls the
 * child and the stop signal in turn, and kill() serves a stop, a failed wait and the destructor.
 * They all go by child_, which is -1 when there is nothing left to signal or reap.
 */
#include "output/ffmpeg_process.h"

#include "base/stopsignal.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// How often a wait looks for a stop request: well within the second a stop may take.
constexpr std::chrono::milliseconds kStopCheckInterval{10};

// posix_spawn's attributes, released however spawning ends.
class SpawnAttributes {
public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// posix_spawn's file actions, released however spawning ends.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

std::string endText(int status)
{
    if (!WIFEXITED(status))
        return std::string("ended by signal ") + strsignal(WTERMSIG(status));
    return "failed with status " + std::to_string(WEXITSTATUS(status)) + " (its messages are above)";
}

}  // namespace

FfmpegProcess::FfmpegProcess(const std::vector<std::string>& arguments, const FfmpegInputs& inputs)
{
    // The vector borrows the text of `arguments`, which has to stay unchanged until the spawn call
    // returns; posix_spawnp wants char* but does not write to it.
    std::vector<char*> argv{const_cast<char*>("ffmpeg")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    FileActions actions;
    if (inputs.standardInput >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), inputs.standardInput, STDIN_FILENO);
    if (inputs.extra >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), inputs.extra, kFfmpegExtraFd);
    SpawnAttributes attributes;
    // With this flag, group 0 means a new group whose id is the child's own pid.
    posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(attributes.get(), 0);
    // posix_spawnp returns its error instead of setting errno, and leaves the pid unspecified on
    // failure, hence the reset to -1.
    startError_ = posix_spawnp(&child_, argv[0], actions.get(), attributes.get(), argv.data(), environ);
    if (startError_ != 0)
        child_ = -1;
}

FfmpegProcess::~FfmpegProcess()
{
    kill();
}

std::optional<std::string> FfmpegProcess::startFailure(const std::string& notFoundHint) const
{
    if (startError_ == ENOENT)
        return "not found on PATH; install ffmpeg (Debian: apt install ffmpeg)" + notFoundHint;
    if (startError_ != 0)
        return std::string("cannot be started: ") + std::strerror(startError_);
    return std::nullopt;
}

FfmpegEnd FfmpegProcess::wait()
{
    if (child_ < 0)
        return {false, startFailure().value_or("is not running")};
    int status = 0;
    for (;;) {
        // WNOHANG gives 0 while ffmpeg still runs, so the loop gets to the stop check; a blocking
        // wait could sit through a stop request.
        const pid_t ended = waitpid(child_, &status, WNOHANG);
        if (ended == child_)
            break;
        if (ended < 0 && errno != EINTR) {
            // Kept first, because the calls in kill() may change errno.
            const int error = errno;
            kill();
            return {false, std::string("cannot wait for it: ") + std::strerror(error)};
        }
        if (stopRequested()) {
            kill();
            return {true, std::nullopt};
        }
        std::this_thread::sleep_for(kStopCheckInterval);
    }
    // Once reaped, the pid may be given to another process, so it is forgotten before the
    // destructor's kill() could signal it.
    child_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    return {false, endText(status)};
}

void FfmpegProcess::kill()
{
    if (child_ < 0)
        return;
    ::kill(child_, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait is for reaping only, without which a zombie
    // would stay; a signal arriving meanwhile just repeats it.
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
}

SpawnedFfmpeg spawnFfmpeg(const std::vector<std::string>& arguments, const FfmpegInputs& inputs,
                          const std::string& notFoundHint)
{
    std::vector<std::string> all = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    auto process = std::make_unique<FfmpegProcess>(all, inputs);
    if (std::optional<std::string> failure = process->startFailure(notFoundHint))
        return {nullptr, std::move(failure)};
    return {std::move(process), std::nullopt};
}
