#include "ffmpeg_output.h"

#include "base/report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kFfmpeg = "ffmpeg";
// Where ffmpeg finds a temporary soundtrack: its first descriptor after the
// standard three.
constexpr int kSoundtrackFd = 3;

bool endsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

[[noreturn]] void failFfmpeg(const std::string& what, int status)
{
    reportError(kFfmpeg, what);
    std::_Exit(status);
}

// The argument vector is handed to ffmpeg as it is, never to a shell, so no
// file name can change the command; the command line refuses names that
// begin with "-", which ffmpeg would read as options. "-nostdin" keeps
// ffmpeg from reading keys from the pipe that carries the frames.
std::vector<std::string> ffmpegArguments(const std::string& outputPath, const std::string& wavInput,
                                         const VideoFormat& format)
{
    return {kFfmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
            "-f", "yuv4mpegpipe", "-i", "pipe:0",
            "-i", wavInput,
            "-map", "0:v:0", "-map", "1:a:0",
            "-c:v", format.videoCodec, "-pix_fmt", "yuv420p",
            "-c:a", format.audioCodec, outputPath};
}

// The name ffmpeg writes under until the video is complete: beside the
// output, with the same ending, which chooses ffmpeg's container.
std::string partPathFor(const std::string& outputPath)
{
    const std::string::size_type dot = outputPath.rfind('.');
    return outputPath.substr(0, dot) + ".part" + std::to_string(getpid()) + outputPath.substr(dot);
}

// Frames go to ffmpeg's standard input as a Y4M stream.
class FfmpegSink : public FrameSink {
public:
    FfmpegSink(pid_t child, std::FILE* pipe, int fps, std::string partPath, std::string outputPath)
        : child_(child), pipe_(pipe), frames_(makeY4mSink(pipe, kFfmpeg, fps)), partPath_(std::move(partPath)),
          outputPath_(std::move(outputPath))
    {
    }

    void write(const FrameView& frame) override { frames_->write(frame); }

    void finish() override
    {
        endFfmpeg();
        if (std::rename(partPath_.c_str(), outputPath_.c_str()) != 0) {
            const int error = errno;
            std::remove(partPath_.c_str());
            errno = error;
            failWrite(outputPath_);
        }
    }

    void abandon() override
    {
        endFfmpeg();
        std::remove(partPath_.c_str());
    }

private:
    // Closing the pipe ends ffmpeg's input; it then writes out the video.
    void endFfmpeg()
    {
        frames_->finish();
        std::fclose(pipe_);
        int status = 0;
        while (waitpid(child_, &status, 0) < 0) {
            if (errno != EINTR)
                fail(std::string("cannot wait for it: ") + std::strerror(errno));
        }
        if (!WIFEXITED(status))
            fail(std::string("ended by signal ") + strsignal(WTERMSIG(status)));
        if (WEXITSTATUS(status) != 0)
            fail("failed with status " + std::to_string(WEXITSTATUS(status)) + " (its messages are above)");
    }

    [[noreturn]] void fail(const std::string& what)
    {
        std::remove(partPath_.c_str());
        failFfmpeg(what, 1);
    }

    pid_t child_;
    std::FILE* pipe_;
    std::unique_ptr<FrameSink> frames_;
    std::string partPath_;
    std::string outputPath_;
};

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

// A temporary soundtrack, opened and unlinked: the descriptor keeps it for
// ffmpeg until ffmpeg ends.
int takeTemporary(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int error = errno;
    unlink(path.c_str());
    if (fd < 0)
        failFfmpeg(path + " cannot be opened: " + std::strerror(error), 2);
    return fd;
}

}  // namespace

std::optional<VideoFormat> videoFormatFor(const std::string& path)
{
    if (endsWith(path, ".mp4"))
        return VideoFormat{"libx264", "aac"};
    if (endsWith(path, ".mkv"))
        return VideoFormat{"libx264", "flac"};
    if (endsWith(path, ".webm"))
        return VideoFormat{"libvpx-vp9", "libopus"};
    return std::nullopt;
}

std::unique_ptr<FrameSink> startFfmpeg(const std::string& outputPath, const SoundtrackFile& wav, int fps)
{
    const std::string partPath = partPathFor(outputPath);
    const int wavFd = wav.temporary ? takeTemporary(wav.path) : -1;
    const std::string wavInput = wav.temporary ? "pipe:" + std::to_string(kSoundtrackFd) : wav.path;
    const std::vector<std::string> arguments = ffmpegArguments(partPath, wavInput, *videoFormatFor(outputPath));
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        failFfmpeg(std::string("cannot make a pipe: ") + std::strerror(errno), 2);
    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), ends[0], STDIN_FILENO);
    // A group of its own: Ctrl-C in the terminal reaches only the capture,
    // which then ends ffmpeg's input and removes what it wrote.
    SpawnAttributes attributes;
    posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(attributes.get(), 0);
    if (wavFd >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), wavFd, kSoundtrackFd);
    pid_t child = 0;
    const int error = posix_spawnp(&child, kFfmpeg, actions.get(), attributes.get(), argv.data(), environ);
    close(ends[0]);
    if (wavFd >= 0)
        close(wavFd);
    if (error != 0) {
        close(ends[1]);
        failFfmpeg(error == ENOENT ? "not found on PATH; install ffmpeg (Debian: apt install ffmpeg), or capture "
                                     "to standard output and encode the stream yourself"
                                   : std::string("cannot be started: ") + std::strerror(error),
                   2);
    }
    std::FILE* pipe = fdopen(ends[1], "w");
    if (pipe == nullptr)
        failFfmpeg(std::string("cannot write to it: ") + std::strerror(errno), 2);
    return std::make_unique<FfmpegSink>(child, pipe, fps, partPath, outputPath);
}
