// Command line of vormix-export.
#pragma once

#include <optional>
#include <string>

struct ExportOptions {
    bool help = false;
    bool version = false;
    bool lossless = false;    // FLAC instead of Ogg Vorbis
    std::string outFolder;    // as the user named it, for the closing line
    std::string showFolder;   // the folder that holds data/; empty: the working directory
    std::string engineFolder; // empty: the installed web engine
};

// Why the command line cannot be used, or nothing when it can.
std::optional<std::string> parseExportOptions(int argc, char** argv, ExportOptions& options);

extern const char* const kExportUsage;
std::string exportHelp();
