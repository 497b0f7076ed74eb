#include "capture_options.h"

#include "ffmpeg_output.h"
#include "version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFps = 1000;  // the show clock counts whole milliseconds

const char* const kUsage =
    "usage: vormix-capture [--fps N] [--duration SECONDS] [--output FILE | --png FOLDER] [--wav FILE] [--version]\n"
    "Renders the show of data/ in the working directory frame by frame and\n"
    "writes its soundtrack to capture.wav (beside PNG frames: soundtrack.wav)\n"
    "before the first frame.\n"
    "--output show.mp4 (or .mkv, .webm) encodes the video with ffmpeg;\n"
    "without --output or --png the frames go to standard output as a Y4M stream.\n";

[[noreturn]] void usageError(const char* what)
{
    std::fprintf(stderr, "vormix-capture: %s\n%s", what, kUsage);
    std::exit(2);
}

double parseNumber(const char* text, const char* option)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0) || value > 1e6)
        usageError((std::string(option) + " needs a positive number").c_str());
    return value;
}

}  // namespace

CaptureOptions parseCaptureOptions(int argc, char** argv)
{
    CaptureOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (std::strcmp(arg, "--version") == 0) {
            printVersion("vormix-capture");
            std::exit(0);
        }
        if (i + 1 >= argc)
            usageError((std::string("unknown or incomplete option ") + arg).c_str());
        const char* value = argv[++i];
        if (std::strcmp(arg, "--fps") == 0) {
            const double fps = parseNumber(value, "--fps");
            if (fps != static_cast<int>(fps) || fps > kMaxFps)
                usageError("--fps needs a whole number from 1 to 1000");
            options.fps = static_cast<int>(fps);
        } else if (std::strcmp(arg, "--duration") == 0) {
            options.durationMs = static_cast<int>(parseNumber(value, "--duration") * 1000.0);
        } else if (std::strcmp(arg, "--png") == 0) {
            options.pngFolder = value;
        } else if (std::strcmp(arg, "--output") == 0) {
            if (!videoFormatFor(value))
                usageError("--output needs a file name ending in .mp4, .mkv or .webm");
            options.outputPath = value;
        } else if (std::strcmp(arg, "--wav") == 0) {
            options.wavPath = value;
        } else {
            usageError((std::string("unknown option ") + arg).c_str());
        }
    }
    if (!options.outputPath.empty() && !options.pngFolder.empty())
        usageError("--output and --png cannot be given together");
    return options;
}

std::string resolveWavPath(const CaptureOptions& options)
{
    if (!options.wavPath.empty())
        return options.wavPath;
    if (!options.pngFolder.empty())
        return options.pngFolder + "/soundtrack.wav";
    return "capture.wav";
}
