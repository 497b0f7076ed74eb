#include "capture_options.h"

#include "ffmpeg_output.h"
#include "version.h"

#include "app/commandline.h"
#include "base/report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kMaxFps = 1000;  // the show clock counts whole milliseconds

const char* const kUsage =
    "usage: vormix-capture [--fps N] [--start SECONDS] [--duration SECONDS] [--output FILE | --png FOLDER]\n"
    "                      [--wav FILE] [--version] [SHOW_FOLDER]\n"
    "Renders the show of SHOW_FOLDER/data (default: the working directory) frame\n"
    "by frame and writes its soundtrack to capture.wav (beside PNG frames:\n"
    "soundtrack.wav; with --output only into the video) before the first frame.\n"
    "--start begins at the first frame at or after that show time, the same frame\n"
    "as in a capture from 0; --duration then counts from the start and must hold\n"
    "at least one frame.\n"
    "--output show.mp4 (or .mkv, .webm) encodes the video with ffmpeg;\n"
    "without --output or --png the frames go to standard output as a Y4M stream.\n";

[[noreturn]] void usageError(const char* what)
{
    reportError("", what);
    reportText(MessageLevel::Info, kUsage);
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

bool takesName(const char* option)
{
    return std::strcmp(option, "--png") == 0 || std::strcmp(option, "--output") == 0 ||
           std::strcmp(option, "--wav") == 0;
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
        if (arg[0] != '-' && arg[0] != '\0') {
            if (!options.showFolder.empty())
                usageError((std::string("one show folder only, not also ") + arg).c_str());
            options.showFolder = arg;
            continue;
        }
        if (i + 1 >= argc)
            usageError((std::string("unknown or incomplete option ") + arg).c_str());
        const char* value = argv[++i];
        // "--png --wav x" forgot the folder; a name that begins with "-" is written ./-name.
        if (takesName(arg) && value[0] == '-')
            usageError((std::string(arg) + " needs a name, not the option " + value).c_str());
        if (std::strcmp(arg, "--fps") == 0) {
            const double fps = parseNumber(value, "--fps");
            if (fps != static_cast<int>(fps) || fps > kMaxFps)
                usageError("--fps needs a whole number from 1 to 1000");
            options.fps = static_cast<int>(fps);
        } else if (std::strcmp(arg, "--start") == 0) {
            const std::optional<int32_t> start = parseShowSeconds(value);
            if (!start)
                usageError("--start needs a time in seconds of 0 or more, such as 12.5");
            options.startMs = *start;
        } else if (std::strcmp(arg, "--duration") == 0) {
            const std::optional<int32_t> duration = parseShowSeconds(value);
            if (!duration)
                usageError("--duration needs a time in seconds, such as 12.5");
            options.durationMs = *duration;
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
    if (!options.outputPath.empty())
        return "";
    return "capture.wav";
}

void anchorOutputPaths(CaptureOptions& options)
{
    const auto anchored = [](const std::string& path) {
        return path.empty() ? path : std::filesystem::absolute(path).string();
    };
    options.wavPath = anchored(resolveWavPath(options));
    options.pngFolder = anchored(options.pngFolder);
    options.outputPath = anchored(options.outputPath);
}
