// vormix-check: reads the show in the current folder (or the one named) the
// way the player does, and reports what the player would silently ignore or
// get wrong, each with its line in data/script.txt. --dump also prints what
// the player reads.
#include "asset_checks.h"
#include "dump.h"
#include "timeline_svg.h"

#include "runtime/init.h"
#include "runtime/stdiofile.h"
#include "script/scriptcheck.h"
#include "timeline/showmap.h"
#include "version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int kClean = 0;
constexpr int kFaulty = 1;
constexpr int kUnreadable = 2;

constexpr const char* kUsage = "usage: vormix-check [--dump] [--timeline FILE.svg] [--version] [show folder]\n";

struct Arguments {
    bool help = false;
    bool version = false;
    bool dump = false;
    std::string timeline;  // where the show's picture goes; none when empty
    std::string folder = ".";
};

// The picture's path is the user's, given before the show folder is entered.
std::string absolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--dump")
            arguments.dump = true;
        else if (argument == "--timeline" && i + 1 < argc && argv[i + 1][0] != '\0')
            arguments.timeline = absolutePath(argv[++i]);
        else if (argument == "--help")
            arguments.help = true;
        else if (argument == "--version")
            arguments.version = true;
        else if (argument.empty() || argument[0] == '-' || folderGiven)
            return std::nullopt;
        else {
            arguments.folder = argument;
            folderGiven = true;
        }
    }
    return arguments;
}

int cannotRead(const std::string& what)
{
    std::fprintf(stderr, "vormix-check: %s\n", what.c_str());
    return kUnreadable;
}

// The music's length goes in when the script leaves the sound on and the
// music file gives it.
bool writeTimeline(const std::string& path, const CScript& store, bool withMusic)
{
    const std::string svg = timelineSvg(mapShow(store), withMusic ? showMusicLength() : std::nullopt);
    File file(std::fopen(path.c_str(), "wb"));
    if (!file || std::fwrite(svg.data(), 1, svg.size(), file.get()) != svg.size() || std::fflush(file.get()) != 0) {
        cannotRead(path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

int check(const Arguments& arguments)
{
    std::error_code error;
    std::filesystem::current_path(arguments.folder, error);
    if (error)
        return cannotRead(arguments.folder + ": " + error.message());
    if (!std::filesystem::is_directory(kDataFolder))
        return cannotRead(std::string(kDataFolder) + ": no such folder (run vormix-check in a show's folder)");
    const DataFolder data(kDataFolder);
    ScriptCheck checked;
    if (const auto failure = checkScript(kScriptPath, data, checked))
        return cannotRead(std::string(kScriptPath) + ": " + *failure);
    // The music is checked only when the script's options leave it on.
    checkAssets(data, einit.soundEnabled, checked.report);
    if (arguments.dump)
        printDump(stdout, checked.store, checked.section);
    if (!arguments.timeline.empty() && !writeTimeline(arguments.timeline, checked.store, einit.soundEnabled))
        return kUnreadable;
    std::fflush(stdout);
    checked.report.print(stderr, kScriptPath, checked.written);
    return checked.report.hasErrors() ? kFaulty : kClean;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fputs(kUsage, stderr);
        return kUnreadable;
    }
    if (arguments->help) {
        std::fputs(kUsage, stdout);
        return kClean;
    }
    if (arguments->version) {
        printVersion("vormix-check");
        return kClean;
    }
    return check(*arguments);
}
