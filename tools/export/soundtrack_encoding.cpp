#include "soundtrack_encoding.h"

#include "export_clock.h"
#include "output/ffmpeg_process.h"

#include "base/stopsignal.h"

#include <vector>

namespace {

// The argument vector goes to ffmpeg as it is, never to a shell, so no file
// name can change the command; both paths are absolute, so neither is read
// as an option.
std::vector<std::string> ffmpegArguments(const std::string& wav, const std::string& output, bool lossless)
{
    std::vector<std::string> arguments = {"-i", wav};
    if (lossless)
        arguments.insert(arguments.end(), {"-c:a", "flac"});
    else
        arguments.insert(arguments.end(), {"-c:a", "libvorbis", "-q:a", "5"});
    arguments.push_back(output);
    return arguments;
}

}  // namespace

std::string soundtrackName(bool lossless)
{
    return lossless ? "soundtrack.flac" : "soundtrack.ogg";
}

std::optional<std::string> encodeSoundtrack(MusicDecoder& music, int frames, bool lossless,
                                            const std::filesystem::path& scratch)
{
    const std::string wav = (scratch / "soundtrack.wav").string();
    writeSoundtrack(wav, &music, 0, frames, kExportFps);
    if (stopRequested())
        return std::string("stopped");
    const std::string output = (scratch / soundtrackName(lossless)).string();
    const SpawnedFfmpeg ffmpeg = spawnFfmpeg(ffmpegArguments(wav, output, lossless));
    if (ffmpeg.failure)
        return ffmpeg.failure;
    const FfmpegEnd ended = ffmpeg.process->wait();
    return ended.stopped ? std::string("stopped") : ended.failure;
}
