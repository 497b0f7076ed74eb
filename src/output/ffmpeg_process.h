// ffmpeg as a child process, for vormix-capture and vormix-export: started
// from PATH with an argument vector that no shell reads, in a process group
// of its own, so that Ctrl-C in the terminal reaches only the tool, and
// ended at once when the tool is asked to stop, so that none outlives it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where ffmpeg finds a file it reads through an inherited descriptor: its
// first after the standard three, named "pipe:3" in its arguments.
constexpr int kFfmpegExtraFd = 3;

// What ffmpeg reads besides the files its arguments name; -1 for none.
struct FfmpegInputs {
    int standardInput = -1;
    int extra = -1;  // becomes kFfmpegExtraFd
};

// How a wait for ffmpeg ended.
struct FfmpegEnd {
    bool stopped = false;                // a stop signal came, and ffmpeg was ended
    std::optional<std::string> failure;  // why ffmpeg failed; nothing when it succeeded or was stopped
};

class FfmpegProcess {
public:
    // Starts ffmpeg with `arguments`, its own name not among them.
    FfmpegProcess(const std::vector<std::string>& arguments, const FfmpegInputs& inputs);
    // Ends ffmpeg if it still runs.
    ~FfmpegProcess();
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    // Why ffmpeg did not start, `notFoundHint` added when it is not on PATH;
    // nothing when it runs.
    std::optional<std::string> startFailure(const std::string& notFoundHint = "") const;

    // Waits until ffmpeg ends; a stop request ends it at once instead.
    FfmpegEnd wait();
    // Ends ffmpeg at once, without letting it finish its file.
    void kill();

private:
    pid_t child_ = -1;
    int startError_ = 0;
};

struct SpawnedFfmpeg {
    std::unique_ptr<FfmpegProcess> process;  // null when it did not start
    std::optional<std::string> failure;      // why, when it did not
};

// ffmpeg as both tools run it: quiet but for its errors, never reading keys
// from its input, writing over the file it is told to write (the tools have
// checked it is theirs), with `arguments` after those. When it does not
// start, the failure says why, with `notFoundHint` added when it is not on PATH.
SpawnedFfmpeg spawnFfmpeg(const std::vector<std::string>& arguments, const FfmpegInputs& inputs = {},
                          const std::string& notFoundHint = "");
