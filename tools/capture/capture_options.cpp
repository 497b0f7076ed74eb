/*
 * Turns the command line into one CaptureOptions, or ends the program. parseCaptureOptions walks
 * the arguments once, hands each value to a small parser, and leaves the rules about combinations
 * until the walk is over, since options may come in almost any order. Bad input ends in
 * usageError, so a returned CaptureOptions has passed the checks made here. resolveWavPath and
 * anchorOutputPaths then settle where the outputs go; the anchoring must happen while the working
 * directory is still the one the user typed the paths for.
 */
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
// Bounds both the N of --jobs and the N of --part, so a stretch count has the same limit whichever
// way it is given.
constexpr int kMaxJobs = 4096;

const char* const kUsage =
    "usage: vormix-capture [--fps N] [--start SECONDS] [--duration SECONDS] [--output FILE | --png FOLDER]\n"
    "                      [--wav FILE] [--jobs N] [--version] [SHOW_FOLDER]\n"
    "       vormix-capture --part K/N [--fps N] [--start SECONDS] [--duration SECONDS] [SHOW_FOLDER] > PART\n"
    "       vormix-capture --join [--output FILE | --png FOLDER] [--wav FILE] PART...\n"
    "Renders the show of SHOW_FOLDER/data (default: the working directory) frame\n"
    "by frame and writes its soundtrack to capture.wav (beside PNG frames:\n"
    "soundtrack.wav; with --output only into the video) before the first frame.\n"
    "--start begins at the first frame at or after that show time, the same frame\n"
    "as in a capture from 0; --duration then counts from the start and must hold\n"
    "at least one frame.\n"
    "--output show.mp4 (or .mkv, .webm) encodes the video with ffmpeg;\n"
    "without --output or --png the frames go to standard output as a Y4M stream.\n"
    "--jobs renders N stretches in N processes (default: one per core) and joins\n"
    "them into the very bytes of one process. --part writes the K-th of N such\n"
    "stretches, with its sound, to standard output; --join puts the N parts\n"
    "together into the outputs, so that the parts can be rendered anywhere.\n";

// Never returns, and the parsers lean on that: after a failed check they go straight on to use the
// value, without a return of their own.
[[noreturn]] void usageError(const char* what)
{
    reportError("", what);
    reportText(MessageLevel::Info, kUsage);
    std::exit(2);
}

double parseNumber(const char* text, const char* option)
{
    // Written as !(value > 0), the test also refuses NaN, which every comparison would otherwise
    // let through. The upper limit keeps the value within int range, so the --fps branch can cast
    // it. Text left after the number, as in "30x", is refused through `end`.
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0) || value > 1e6)
        usageError((std::string(option) + " needs a positive number").c_str());
    return value;
}

// A whole number from 1 to `most`.
int parseCount(const char* text, const char* option, int most)
{
    // A number too large for long comes back from strtol as LONG_MAX, which is above `most` and so
    // refused like any other; that range check also makes the cast to int lossless.
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > most)
        usageError((std::string(option) + " needs a whole number from 1 to " + std::to_string(most)).c_str());
    return static_cast<int>(value);
}

// "K/N", 1 <= K <= N.
PartChoice parsePart(const char* text)
{
    // "2/8" gives index 2, leaves afterIndex on the slash, and reads count 8 from behind it. "2/"
    // leaves afterCount where the second number should begin and is refused. Without a slash
    // afterCount stays null, so !slash has to be tested first, before *afterCount is read.
    char* afterIndex = nullptr;
    char* afterCount = nullptr;
    const long index = std::strtol(text, &afterIndex, 10);
    const bool slash = afterIndex != text && *afterIndex == '/';
    const long count = slash ? std::strtol(afterIndex + 1, &afterCount, 10) : 0;
    if (!slash || afterCount == afterIndex + 1 || *afterCount != '\0' || index < 1 || count < index ||
        count > kMaxJobs)
        usageError(("--part needs K/N with 1 <= K <= N <= " + std::to_string(kMaxJobs) + ", such as 2/8").c_str());
    return {static_cast<int>(index), static_cast<int>(count)};
}

// What each mode cannot take: a part goes to standard output with its own
// sound and renders one stretch; the join renders nothing.
void refuseMixedModes(const CaptureOptions& options, bool fpsGiven, bool startGiven, bool jobsGiven)
{
    if (options.part && (!options.outputPath.empty() || !options.pngFolder.empty() || !options.wavPath.empty()))
        usageError("--part writes its part to standard output; --output, --png and --wav go with --join");
    if (options.part && jobsGiven)
        usageError("--part and --jobs cannot be given together");
    // Empty means that --join was not given: the caller has already refused a --join without
    // parts.
    if (options.joinParts.empty())
        return;
    // The flags are needed because fps and startMs hold ordinary defaults: "--fps 60" leaves the
    // same options as no --fps at all. The duration and the part are optionals and show by
    // themselves whether they were given.
    if (options.part || jobsGiven || fpsGiven || startGiven || options.durationMs)
        usageError("--join takes only the outputs and the parts: the parts hold the rest");
}

bool takesName(const char* option)
{
    // The options whose value is a file or folder name, where a leading "-" points to a forgotten
    // value. Other values are left to their own parsers.
    return std::strcmp(option, "--png") == 0 || std::strcmp(option, "--output") == 0 ||
           std::strcmp(option, "--wav") == 0;
}

}  // namespace

CaptureOptions parseCaptureOptions(int argc, char** argv)
{
    // A repeated option with a value overwrites the earlier one, so the last counts; only a second
    // show folder is refused.
    CaptureOptions options;
    bool join = false, fpsGiven = false, startGiven = false, jobsGiven = false;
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
        if (std::strcmp(arg, "--join") == 0) {
            join = true;
            continue;
        }
        // Only names after --join are parts. In "a --join b", a is taken as the show folder, and
        // the check after the loop refuses the line. Options may still stand between the parts. An
        // empty argument is neither a part nor a folder; it falls through to the option handling,
        // which refuses it.
        if (join && arg[0] != '-' && arg[0] != '\0') {
            options.joinParts.push_back(arg);
            continue;
        }
        if (arg[0] != '-' && arg[0] != '\0') {
            if (!options.showFolder.empty())
                usageError((std::string("one show folder only, not also ") + arg).c_str());
            options.showFolder = arg;
            continue;
        }
        // Every option still to be recognised takes a value, so those without one must be handled
        // above this line. An unknown word in last place ends here too, hence the wording of the
        // message.
        if (i + 1 >= argc)
            usageError((std::string("unknown or incomplete option ") + arg).c_str());
        // Steps over the value as well, so that the next round does not take it for a show folder
        // or a part.
        const char* value = argv[++i];
        // "--png --wav x" forgot the folder; a name that begins with "-" is written ./-name.
        if (takesName(arg) && value[0] == '-')
            usageError((std::string(arg) + " needs a name, not the option " + value).c_str());
        if (std::strcmp(arg, "--fps") == 0) {
            const double fps = parseNumber(value, "--fps");
            // Comparing with the truncated value refuses fractions: 29.97 becomes 29 and differs,
            // and 0.5 becomes 0 and differs, so fps is at least 1.
            if (fps != static_cast<int>(fps) || fps > kMaxFps)
                usageError("--fps needs a whole number from 1 to 1000");
            options.fps = static_cast<int>(fps);
            fpsGiven = true;
        } else if (std::strcmp(arg, "--jobs") == 0) {
            options.jobs = parseCount(value, "--jobs", kMaxJobs);
            jobsGiven = true;
        } else if (std::strcmp(arg, "--part") == 0) {
            options.part = parsePart(value);
        } else if (std::strcmp(arg, "--start") == 0) {
            // An optional keeps a refused text apart from a start of 0, which is valid.
            const std::optional<int32_t> start = parseShowSeconds(value);
            if (!start)
                usageError("--start needs a time in seconds of 0 or more, such as 12.5");
            options.startMs = *start;
            startGiven = true;
        } else if (std::strcmp(arg, "--duration") == 0) {
            const std::optional<int32_t> duration = parseShowSeconds(value);
            if (!duration)
                usageError("--duration needs a time in seconds, such as 12.5");
            options.durationMs = *duration;
        } else if (std::strcmp(arg, "--png") == 0) {
            options.pngFolder = value;
        } else if (std::strcmp(arg, "--output") == 0) {
            // Checked here because startFfmpeg dereferences the format for this name without
            // asking again.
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
    // Has to come before refuseMixedModes, which reads an empty list of parts as no join.
    if (join && options.joinParts.empty())
        usageError("--join needs the part files to put together");
    if (join && !options.showFolder.empty())
        usageError("--join takes part files, not a show folder");
    refuseMixedModes(options, fpsGiven, startGiven, jobsGiven);
    return options;
}

std::string resolveWavPath(const CaptureOptions& options)
{
    // The order decides: a name given with --wav wins over both the PNG folder and the video. The
    // empty result is no failure; soundtrackFile answers it with a temporary file.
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
    // An empty path must stay empty, because emptiness is how the later code sees that an output
    // was not asked for.
    const auto anchored = [](const std::string& path) {
        return path.empty() ? path : std::filesystem::absolute(path).string();
    };
    // Run in /work with "--png out", this gives /work/out/soundtrack.wav. Calling resolveWavPath
    // again later returns the stored path, or still an empty one for --output without --wav.
    options.wavPath = anchored(resolveWavPath(options));
    options.pngFolder = anchored(options.pngFolder);
    options.outputPath = anchored(options.outputPath);
}
