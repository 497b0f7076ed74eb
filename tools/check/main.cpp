// vormix-check: reads the show in the current folder (or the one named) the
// way the player does, and reports what the player would silently ignore or
// get wrong, each with its line in data/script.txt. --dump also prints what
// the player reads.
#include "asset_checks.h"
#include "data_folder.h"
#include "dump.h"
#include "line_end_checks.h"
#include "option_checks.h"
#include "report.h"
#include "scene_checks.h"
#include "written_script.h"

#include "runtime/init.h"
#include "runtime/report.h"
#include "script/options.h"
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

constexpr const char* kDataFolder = "data";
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

// The loader warns about runaway macros in the player's own words; the
// checker reports them with the rest (from the store's runawayLines), so its
// sink takes the loader's messages instead of standard error.
std::optional<std::string> loadQuietly(CScript& store)
{
    const MessageSink previous = setMessageSink([](const Message&) {});
    std::optional<std::string> failure = store.load(kScriptPath);
    setMessageSink(previous);
    return failure;
}

int check(const Arguments& arguments)
{
    std::error_code error;
    std::filesystem::current_path(arguments.folder, error);
    if (error)
        return cannotRead(arguments.folder + ": " + error.message());
    if (!std::filesystem::is_directory(kDataFolder))
        return cannotRead(std::string(kDataFolder) + ": no such folder (run vormix-check in a show's folder)");
    WrittenScript written;
    CScript store;
    if (const auto failure = loadQuietly(store))
        return cannotRead(std::string(kScriptPath) + ": " + *failure);
    if (!written.read(kScriptPath))
        return cannotRead(std::string(kScriptPath) + ": cannot be read: " + std::strerror(errno));

    Report report;
    checkByteOrderMark(written, report);
    checkRunawayMacros(store, report);
    checkCarriageReturns(written, report);
    // The options read below start from the player's defaults.
    einit.setDefaults();
    const std::optional<OptionSection> section = readOptionSection(store);
    const DataFolder data(kDataFolder);
    checkAssets(data, einit.soundEnabled, report);
    if (section) {
        const std::set<int32_t> carriedTracks = checkScenes(store, data, written, report);
        checkOptionSection(store, *section, carriedTracks, written, report);
    } else {
        report.error(0, "no \"@sync\" ends the option section; the player stops at start-up");
    }
    if (arguments.dump)
        printDump(stdout, store, section);
    std::fflush(stdout);
    report.print(stderr, kScriptPath, written);
    return report.hasErrors() ? kFaulty : kClean;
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
