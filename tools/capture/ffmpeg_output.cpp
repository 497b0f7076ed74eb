#include "ffmpeg_output.h"

#include "output/ffmpeg_process.h"
#include "output/finished_file.h"
#include "output/write_failure.h"

#include "base/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kFfmpeg = "ffmpeg";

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
// begin with "-", which ffmpeg would read as options.
std::vector<std::string> ffmpegArguments(const std::string& outputPath, const std::string& wavInput,
                                         const VideoFormat& format)
{
    return {"-f", "yuv4mpegpipe", "-i", "pipe:0",
            "-i", wavInput,
            "-map", "0:v:0", "-map", "1:a:0",
            "-c:v", format.videoCodec, "-pix_fmt", "yuv420p",
            "-c:a", format.audioCodec, outputPath};
}

// Frames go to ffmpeg's standard input as a Y4M stream.
class FfmpegSink : public FrameSink {
public:
    FfmpegSink(std::unique_ptr<FfmpegProcess> ffmpeg, std::FILE* pipe, int fps, std::string partPath,
               FinishedFile output)
        : ffmpeg_(std::move(ffmpeg)), pipe_(pipe), frames_(makeY4mSink(pipe, kFfmpeg, fps)),
          partPath_(std::move(partPath)), output_(std::move(output))
    {
    }

    void write(const FrameView& frame) override { frames_->write(frame); }

    // Closing the pipe ends ffmpeg's input; it then writes out the video,
    // unless a stop request comes first, which the caller reports.
    void finish() override
    {
        frames_->finish();
        std::fclose(pipe_);
        const FfmpegEnd ended = ffmpeg_->wait();
        if (ended.failure)
            fail(*ended.failure);
        if (ended.stopped) {
            discard();
            return;
        }
        if (!output_.stream && std::rename(partPath_.c_str(), output_.target.c_str()) != 0) {
            const int error = errno;
            discard();
            errno = error;
            failWrite(output_.target);
        }
    }

    // ffmpeg is ended at once: given the end of its input, it would first
    // encode the rest of the soundtrack. The frames already handed over go
    // first, so that no write meets a closed pipe.
    void abandon() override
    {
        frames_->finish();
        ffmpeg_->kill();
        std::fclose(pipe_);
        discard();
    }

private:
    void discard()
    {
        if (!output_.stream)
            std::remove(partPath_.c_str());
    }

    [[noreturn]] void fail(const std::string& what)
    {
        discard();
        failFfmpeg(what, 1);
    }

    std::unique_ptr<FfmpegProcess> ffmpeg_;
    std::FILE* pipe_;
    std::unique_ptr<FrameSink> frames_;
    std::string partPath_;
    FinishedFile output_;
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
    // A device or pipe is handed to ffmpeg by the name asked for, whose
    // ending chooses the container.
    FinishedFile output = finishedFileFor(outputPath);
    const std::string partPath = output.stream ? outputPath : partPathFor(output.target);
    const int wavFd = wav.temporary ? takeTemporary(wav.path) : -1;
    const std::string wavInput = wav.temporary ? "pipe:" + std::to_string(kFfmpegExtraFd) : wav.path;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        failFfmpeg(std::string("cannot make a pipe: ") + std::strerror(errno), 2);
    SpawnedFfmpeg ffmpeg = spawnFfmpeg(ffmpegArguments(partPath, wavInput, *videoFormatFor(outputPath)),
                                       FfmpegInputs{ends[0], wavFd},
                                       ", or capture to standard output and encode the stream yourself");
    close(ends[0]);
    if (wavFd >= 0)
        close(wavFd);
    if (ffmpeg.failure) {
        close(ends[1]);
        failFfmpeg(*ffmpeg.failure, 2);
    }
    std::FILE* pipe = fdopen(ends[1], "w");
    if (pipe == nullptr) {
        const int error = errno;
        ffmpeg.process->kill();
        failFfmpeg(std::string("cannot write to it: ") + std::strerror(error), 2);
    }
    return std::make_unique<FfmpegSink>(std::move(ffmpeg.process), pipe, fps, partPath, std::move(output));
}
