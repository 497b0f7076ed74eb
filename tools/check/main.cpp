// vormix-check: reads the show in the current folder (or the one named) the
// way the player does, and reports what the player would silently ignore or
// get wrong, each with its line in data/script.txt. --dump also prints what
// the player reads.
#include "asset_checks.h"
#include "base/showpaths.h"
#include "dump.h"
#include "model_listing.h"

#include "base/report.h"
#include "check/findingreport.h"
#include "check/scriptcheck.h"
#include "platform/settings.h"
#include "version.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int kClean = 0;
constexpr int kFaulty = 1;
constexpr int kUnreadable = 2;

constexpr const char* kUsage = "usage: vormix-check [--dump] [--models] [SHOW_FOLDER]";

constexpr const char* kHelp =
    "usage: vormix-check [--dump] [--models] [SHOW_FOLDER]\n"
    "Reads the show of SHOW_FOLDER/data (default: the working directory) as the\n"
    "player does and reports, with line numbers, what the player would ignore or\n"
    "get wrong; it decodes every picture, model and music file of data/ too.\n"
    "Exit status: 0 for warnings only, 1 for errors, 2 when the show cannot be read.\n"
    "\n"
    "  --dump      also print the script as the player reads it: the options, the\n"
    "              scene table with its times, the sync tracks\n"
    "  --models    also list each model: its objects with their vertices and faces,\n"
    "              its bounding box and centre, and a translate that shows it whole\n"
    "  --help      print this and exit\n"
    "  --version   print the version and exit\n";

struct Arguments {
    bool help = false;
    bool version = false;
    bool dump = false;
    bool models = false;
    std::string folder;  // empty: the working directory
};

// Why the command line cannot be used, or nothing when it can.
std::optional<std::string> parseArguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--dump")
            arguments.dump = true;
        else if (argument == "--models")
            arguments.models = true;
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

int cannotRead(const std::string& file, const std::string& what)
{
    reportError(file, what);
    return kUnreadable;
}

int check(const Arguments& arguments)
{
    std::error_code error;
    if (!arguments.folder.empty())
        std::filesystem::current_path(arguments.folder, error);
    if (error)
        return cannotRead(arguments.folder, error.message());
    if (!std::filesystem::is_directory(kDataFolder)) {
        if (arguments.folder.empty())
            return cannotRead(kDataFolder, "no such folder (run vormix-check in a show's folder, or name one)");
        return cannotRead(arguments.folder + "/" + kDataFolder, "no such folder (a show folder holds data/)");
    }
    const DataFolder data(kDataFolder);
    ScriptCheck checked;
    if (const auto failure = checkScript(kScriptPath, data, checked))
        return cannotRead(kScriptPath, *failure);
    // The music is checked only when the script's options leave it on.
    const bool soundOn = !(checked.section && checked.section->settings.soundOff);
    checkAssets(data, soundOn, checked.report);
    if (arguments.dump)
        printDump(stdout, checked.store, checked.section);
    if (arguments.models)
        printModels(stdout, data);
    std::fflush(stdout);
    checked.report.print(stderr, kScriptPath, checked.written);
    return checked.report.hasErrors() ? kFaulty : kClean;
}

}  // namespace

int main(int argc, char** argv)
{
    setMessagePrefix("vormix-check");
    Arguments arguments;
    if (const std::optional<std::string> refused = parseArguments(argc, argv, arguments)) {
        reportError("", *refused);
        std::fprintf(stderr, "%s (vormix-check --help explains the options)\n", kUsage);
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
