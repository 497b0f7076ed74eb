// vormix-check: reads the show in the current folder (or the one named) the
// way the player does, and reports what the player would silently ignore or
// get wrong, each with its line in data/script.txt. --dump also prints what
// the player reads.
#include "dump.h"
#include "model_listing.h"
#include "timeline_svg.h"

#include "assets/dir.h"
#include "base/report.h"
#include "base/showpaths.h"
#include "base/stdiofile.h"
#include "check/findingreport.h"
#include "check/music_checks.h"
#include "check/show_check.h"
#include "script/showmap.h"
#include "version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The exit statuses. kUnreadable also stands for a refused command line and for a timeline that
// could not be written.
constexpr int kClean = 0;
constexpr int kFaulty = 1;
constexpr int kUnreadable = 2;

// Shown after a refused command line. The help text opens with the same words, so a new option has
// to be added to both.
constexpr const char* kUsage = "usage: vormix-check [--dump] [--models] [--timeline FILE.svg] [SHOW_FOLDER]";

constexpr const char* kHelp =
    "usage: vormix-check [--dump] [--models] [--timeline FILE.svg] [SHOW_FOLDER]\n"
    "Reads the show of SHOW_FOLDER/data (default: the working directory) as the\n"
    "player does and reports, with line numbers, what the player would ignore or\n"
    "get wrong; it decodes every picture, model and music file of data/ too.\n"
    "Exit status: 0 for warnings only, 1 for errors, 2 when the show cannot be read.\n"
    "\n"
    "  --dump      also print the script as the player reads it: the options, the\n"
    "              scene table with its times, the sync tracks\n"
    "  --models    also list each model: its objects with their vertices and faces,\n"
    "              its bounding box and centre, and a translate that shows it whole\n"
    "  --timeline FILE.svg\n"
    "              also draw the whole show as an SVG picture: a row per track, a\n"
    "              bar per scene with its object and line, batches, end, music\n"
    "  --help      print this and exit\n"
    "  --version   print the version and exit\n";

struct Arguments {
    bool help = false;
    bool version = false;
    bool dump = false;
    bool models = false;
    std::string timeline;  // where the show's picture goes; none when empty
    std::string folder;    // empty: the working directory
};

// The picture's path is the user's, given before the show folder is entered.
std::string absolutePath(const std::string& path)
{
    // With an error code the call reports a failed lookup of the working directory here instead of
    // throwing; the path is then used as it was typed.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

// Why the command line cannot be used, or nothing when it can.
std::optional<std::string> parseArguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // The order of the tests matters. "--timeline" as the last argument, or before an empty
        // one, fails its own test and ends up as an unknown option. What is left is a folder name,
        // and a second one is refused rather than replacing the first.
        if (argument == "--dump")
            arguments.dump = true;
        else if (argument == "--models")
            arguments.models = true;
        else if (argument == "--timeline" && i + 1 < argc && argv[i + 1][0] != '\0')
            arguments.timeline = absolutePath(argv[++i]);
        else if (argument == "--help")
            arguments.help = true;
        else if (argument == "--version")
            arguments.version = true;
        else if (argument.empty() || argument[0] == '-')
            return "unknown option " + ::quoted(argument);
        else if (!arguments.folder.empty())
            return "one show folder only, not also " + ::quoted(argument);
        else
            arguments.folder = argument;
    }
    return std::nullopt;
}

// Reports and hands back the exit status, so that check can do both in one return. writeTimeline
// wants only the message and drops the status.
int cannotRead(const std::string& file, const std::string& what)
{
    reportError(file, what);
    return kUnreadable;
}

// The music's length goes in when the script leaves the sound on and the
// music file gives it.
bool writeTimeline(const std::string& path, const CScript& store, bool withMusic)
{
    // The music is drawn only when both its path and its length are known; with the sound off
    // neither is looked up.
    std::optional<TimelineMusic> music;
    const std::optional<std::string> musicPath = withMusic ? showMusicPath() : std::nullopt;
    if (const std::optional<int32_t> length = withMusic ? showMusicLength() : std::nullopt; musicPath && length)
        music = TimelineMusic{*musicPath, *length};
    // The map is a temporary that the drawing code refers to without copying. It lives to the end
    // of this statement, by which time the text is finished.
    const std::string svg = timelineSvg(mapShow(store), music);
    File file(std::fopen(path.c_str(), "wb"));
    // The flush belongs to the test: buffered bytes may meet a full disk only when they are
    // flushed, and the closing by File would not tell.
    if (!file || std::fwrite(svg.data(), 1, svg.size(), file.get()) != svg.size() || std::fflush(file.get()) != 0) {
        cannotRead(path, std::strerror(errno));
        return false;
    }
    return true;
}

// Enters the show folder first, because the data folder and script paths used below are relative
// to it. Then it loads and checks the show, prints or draws what was asked for, and ends with the
// findings, which decide the exit status.
int check(const Arguments& arguments)
{
    std::error_code error;
    if (!arguments.folder.empty())
        std::filesystem::current_path(arguments.folder, error);
    // Without a folder argument nothing has set the error, so the working directory simply stays.
    if (error)
        return cannotRead(arguments.folder, error.message());
    if (!std::filesystem::is_directory(kDataFolder)) {
        if (arguments.folder.empty())
            return cannotRead(kDataFolder, "no such folder (run vormix-check in a show's folder, or name one)");
        return cannotRead(arguments.folder + "/" + kDataFolder, "no such folder (a show folder holds data/)");
    }
    const DataFolder data(kDataFolder);
    ScriptCheck checked;
    // Fills `checked`, which the dump, the timeline and the report below all read; on failure none
    // of them runs.
    if (const auto failure = checkShow(data, checked))
        return cannotRead(kScriptPath, *failure);
    const bool soundOn = leavesSoundOn(checked);
    if (arguments.dump)
        printDump(stdout, checked.store, checked.section);
    if (arguments.models)
        printModels(stdout, data);
    if (!arguments.timeline.empty() && !writeTimeline(arguments.timeline, checked.store, soundOn))
        return kUnreadable;
    // The listings go to stdout and the findings to stderr. Flushing here keeps the listings ahead
    // of the findings when both end up in one terminal or file.
    std::fflush(stdout);
    checked.report.print(stderr, kScriptPath, checked.written);
    return checked.report.hasErrors() ? kFaulty : kClean;
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before the arguments are parsed, since a refusal is already a message.
    setMessagePrefix("vormix-check");
    Arguments arguments;
    // A refused argument wins over the others: "--help --bogus" prints the refusal and the usage,
    // not the help.
    if (const std::optional<std::string> refused = parseArguments(argc, argv, arguments)) {
        reportError("", *refused);
        reportText(MessageLevel::Info, std::string(kUsage) + " (vormix-check --help explains the options)\n");
        return kUnreadable;
    }
    if (arguments.help) {
        std::fputs(kHelp, stdout);
        return kClean;
    }
    if (arguments.version) {
        printVersion("vormix-check");
        return kClean;
    }
    return check(arguments);
}
