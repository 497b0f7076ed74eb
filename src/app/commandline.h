// The player's command line: vormix [OPTIONS] [SHOW_FOLDER].
#pragma once

#include "app/startup.h"

#include <cstdint>
#include <optional>
#include <string>

// The smallest --size the player accepts; the largest is the display's.
constexpr int32_t kMinWindowSide = 64;

struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    StartOptions start;
    bool sizeGiven = false;  // --size: to be checked against the display
    std::string error;       // why, for Refuse
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage and the keys of dev mode, for --help.
const char* playerHelp();
// The line after a refused command line or a folder without a show.
constexpr const char* kUsageHint = "usage: vormix [OPTIONS] [SHOW_FOLDER] (vormix --help lists the options)";

// Show time in whole milliseconds from decimal seconds such as "12" or "12.5",
// converted as the script converts its times; nothing for anything else
// (signs, exponents, text).
std::optional<int32_t> parseShowSeconds(const std::string& text);

// What is missing for `folder` (empty: the working directory) to be a show
// folder, as one message "<path>: <what>"; nothing when data/script.txt is there.
std::optional<std::string> missingShow(const std::string& folder);
