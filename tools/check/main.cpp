// vormix-check: reads the show in the current folder (or the one named) the
// way the player does, and reports what the player would silently ignore or
// get wrong, each with its line in data/script.txt. --dump also prints what
// the player reads.
#include "asset_checks.h"
#include "base/showpaths.h"
#include "dump.h"

#include "check/scriptcheck.h"
#include "version.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int kClean = 0;
constexpr int kFaulty = 1;
constexpr int kUnreadable = 2;

constexpr const char* kUsage = "usage: vormix-check [--dump] [--version] [show folder]\n";

struct Arguments {
    bool help = false;
    bool version = false;
    bool dump = false;
    std::string folder = ".";
};

std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--dump")
            arguments.dump = true;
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
    const bool soundOn = !(checked.section && checked.section->settings.soundOff);
    checkAssets(data, soundOn, checked.report);
    if (arguments.dump)
        printDump(stdout, checked.store, checked.section);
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
