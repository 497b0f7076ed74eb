/*
 * Turns the argument vector into an ExportOptions and supplies the texts for usage and help. The
 * parser goes through the arguments once, left to right, filling the caller's options as it goes,
 * and returns at the first argument it cannot use, so after a refusal they may be half filled. It
 * judges the words alone; whether a folder exists is for the export to find out.
 */
#include "export_options.h"

#include "web_engine.h"

const char* const kExportUsage = "usage: vormix-export --web OUT [--lossless] [--engine DIR] [SHOW_FOLDER]";

std::string exportHelp()
{
    return "usage: vormix-export --web OUT [--lossless] [--engine DIR] [SHOW_FOLDER]\n"
           "Exports the show of SHOW_FOLDER/data (default: the working directory) into\n"
           "the folder OUT for the web engine: its page, the script, the pictures and\n"
           "models, and the soundtrack rendered as the player plays it, compressed with\n"
           "ffmpeg. A show that vormix-check finds an error in is not exported. OUT\n"
           "must be new, empty or an earlier export, whose show it replaces.\n"
           "To try it, serve the folder and open http://localhost:8000/:\n"
           "    cd OUT && python3 -m http.server\n"
           "Any static web host serves it as well.\n"
           "\n"
           "  --web OUT     the folder to write\n"
           "  --lossless    the soundtrack as FLAC (soundtrack.flac) instead of Ogg\n"
           "                Vorbis (soundtrack.ogg)\n"
           "  --engine DIR  the web engine's folder (index.html, vormix.js, vormix.wasm)\n"
           "                instead of " + webEnginePlaces(defaultWebEngineDirs()) + "\n"
           "  --help        print this and exit\n"
           "  --version     print the version and exit\n";
}

namespace {

bool takesValue(const std::string& argument)
{
    return argument == "--web" || argument == "--engine";
}

}  // namespace

std::optional<std::string> parseExportOptions(int argc, char** argv, ExportOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // The value is taken with ++i, so the loop resumes behind it: in "--web out show", i goes
        // from 1 to 2 here and "show" is read at 3. Given twice, the last value wins.
        if (takesValue(argument)) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return argument + " needs a folder";
            // "--web --lossless" forgot the folder; a folder named so is written ./-name.
            if (argv[i + 1][0] == '-')
                return argument + " needs a folder, not the option \"" + argv[i + 1] + "\"";
            (argument == "--web" ? options.outFolder : options.engineFolder) = argv[++i];
        } else if (argument == "--lossless") {
            options.lossless = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument.empty() || argument[0] == '-') {
            // An empty argument must not get through as a show folder: an empty showFolder stands
            // for the working directory.
            return "unknown option \"" + argument + "\"";
        } else if (!options.showFolder.empty()) {
            return "one show folder only, not also \"" + argument + "\"";
        } else {
            options.showFolder = argument;
        }
    }
    // Help and version need no folder, but a bad argument beside them has already been refused
    // above.
    if (options.outFolder.empty() && !options.help && !options.version)
        return "--web OUT names the folder to write";
    return std::nullopt;
}
