/*
 * Turns the player's arguments into one CommandLine value and checks that a show folder can be
 * played. parseCommandLine reads the arguments from left to right and stops at the first that asks
 * for help or the version or has to be refused. The values of --size and --start go through
 * parseSize and parseShowSeconds, which accept plain digits and leave signs and exponents out.
 * Whether the folder exists is not asked there: missingShow answers that separately, from the
 * disk. Nothing here prints or exits; refusals and missing files come back as text for the caller
 * to show.
 */
#include "app/commandline.h"

#include "base/showpaths.h"

#include "script/preprocess.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The options are listed by hand, so one added to parseCommandLine needs its line here too. The
// 64x64 is also written out, here and in the refusal of --size, while parseSize compares with
// kMinWindowSide.
constexpr const char* kHelp =
    "usage: vormix [OPTIONS] [SHOW_FOLDER]\n"
    "Plays the show of SHOW_FOLDER/data (default: the working directory).\n"
    "\n"
    "Options:\n"
    "  --window          play in a window, whatever the script says\n"
    "  --size WxH        window or screen size, from 64x64 up to the display's\n"
    "  --mute            no music\n"
    "  --start SECONDS   begin at that show time (decimal seconds, such as 12.5)\n"
    "  --dev             dev mode: the keys below, reload on change, pause at \"end\"\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Keys in dev mode:\n"
    "  Space             pause and resume\n"
    "  Left, Right       seek 1 s back or forward\n"
    "  Shift+Left/Right  seek 10 s back or forward\n"
    "  Home              go to 0\n"
    "  , and .           one frame (of 60 a second) back or forward, paused\n"
    "  [ and ]           set the loop's start and end at the current time\n"
    "  L                 loop on and off\n"
    "  T                 timeline strip on and off (click seeks, wheel zooms)\n"
    "  I                 print the scenes on screen with their script lines\n"
    "  P                 write the frame as shot-<time>.png\n"
    "  R                 reload the show now\n"
    "  Escape            let go of the selected scene, else quit (outside dev\n"
    "                    mode the only key)\n"
    "\n"
    "Editing from the strip (T), which rewrites data/script.txt:\n"
    "  click a bar       select its scene\n"
    "  drag it           move the selected scene's start; its right end: its end\n"
    "  Shift             while dragging: snap to a module row, a sync step, a\n"
    "                    scene's start or end, a batch or a loop mark\n"
    "  Ctrl+Left/Right   the selected scene's start a frame earlier or later\n"
    "  Ctrl+Down/Up      its end a frame earlier or later\n"
    "  Ctrl+Shift+arrow  the same, to the previous or next snap point\n"
    "  Ctrl+Z            undo the last edit; Ctrl+Shift+Z or Ctrl+Y: redo\n"
    "  S                 in the browser's dev mode: download the edited script\n"
    "An edit that the script's text cannot take exactly is refused, says why\n"
    "and writes nothing; vormix(1) lists the cases.\n"
    "\n"
    "The caption in dev mode shows the show time, the frame rate and, with XM or\n"
    "IT music, the module's order and row at that time.\n";

bool isDigit(char c)
{
    // std::isdigit is undefined for negative values, which a plain char holds for bytes above 127
    // where char is signed; hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// WxH with both sides whole numbers of at least the minimum.
bool parseSize(const std::string& text, int32_t& width, int32_t& height)
{
    const size_t x = text.find('x');
    // Eleven characters less the x and one digit leave at most nine digits for a side, and
    // 999999999 still fits in int32_t, so the conversions below cannot overflow.
    if (x == std::string::npos || x == 0 || x + 1 == text.size() || text.size() > 11)
        return false;
    const std::string w = text.substr(0, x);
    const std::string h = text.substr(x + 1);
    const auto allDigits = [](const std::string& s) { return std::all_of(s.begin(), s.end(), isDigit); };
    // A second x fails here: "1x2x3" splits into "1" and "2x3".
    if (!allDigits(w) || !allDigits(h))
        return false;
    width = static_cast<int32_t>(std::strtol(w.c_str(), nullptr, 10));
    height = static_cast<int32_t>(std::strtol(h.c_str(), nullptr, 10));
    // Both outputs are already written when a side is too small, so a caller must not use them
    // after false.
    return width >= kMinWindowSide && height >= kMinWindowSide;
}

CommandLine refuse(CommandLine line, const std::string& why)
{
    // The line came by value: the copy keeps what was parsed before the refusal, and the caller's
    // own stays as it was.
    line.action = CommandLine::Action::Refuse;
    line.error = why;
    return line;
}

bool exists(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

bool isFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::optional<int32_t> parseShowSeconds(const std::string& text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
    // The digit is required because an empty text and "." both pass the test above. ".5" and "5."
    // are let through.
    const bool oneNumber = std::count(text.begin(), text.end(), '.') <= 1 &&
                           std::any_of(text.begin(), text.end(), isDigit);
    if (!plain || !oneNumber)
        return std::nullopt;
    return secondsToMilliseconds(text);
}

std::optional<std::string> missingShow(const std::string& folder)
{
    const std::string root = folder.empty() ? "." : folder;
    if (!isFolder(root))
        return folder + ": no such folder";
    // An empty folder gets no slash, which would make the path start at the root of the file
    // system.
    const std::string script = (folder.empty() ? "" : folder + "/") + kScriptPath;
    // Anything else in its place is for the script's reader to name.
    if (!exists(script))
        return script + ": no such file (a show folder holds data/script.txt)";
    return std::nullopt;
}

const char* playerHelp()
{
    return kHelp;
}

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // A flag of its own, since an empty argument counts as a folder too and leaves showFolder
    // empty.
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The option's value, or nothing when the command line ends here.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            // Moves the loop's own index, so the value is not read again as an argument. It is
            // taken whatever it looks like: "--start --mute" tries "--mute" as the time and is
            // refused.
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            // Later arguments are not looked at: "--help --bogus" shows the help, while "--bogus
            // --help" is refused.
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (arg == "--window") {
            line.start.forceWindow = true;
        } else if (arg == "--mute") {
            line.start.mute = true;
        } else if (arg == "--dev") {
            line.start.dev = true;
        } else if (arg == "--size") {
            const std::optional<std::string> size = value();
            if (!size || !parseSize(*size, line.start.modeWidth, line.start.modeHeight))
                return refuse(line, "--size needs WxH of at least 64x64, such as 1280x720");
            line.sizeGiven = true;
        } else if (arg == "--start") {
            const std::optional<std::string> seconds = value();
            const std::optional<int32_t> ms = seconds ? parseShowSeconds(*seconds) : std::nullopt;
            if (!ms)
                return refuse(line, "--start needs a time in seconds of 0 or more, such as 12.5");
            // A repeated option overwrites the earlier one, so the last --start counts.
            line.start.startMs = *ms;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Options match as whole words, so "--start=5" ends here. A lone "-" is too short for
            // this branch and is taken as a folder.
            return refuse(line, "unknown option " + arg);
        } else if (folderGiven) {
            return refuse(line, "one show folder only, not also " + arg);
        } else {
            line.start.showFolder = arg;
            folderGiven = true;
        }
    }
    return line;
}
