// The player: plays the show of a show folder, the working directory unless
// one is named.
#include "app/commandline.h"
#include "app/player.h"
#include "app/startup.h"
#include "base/report.h"
#include "platform/window.h"
#include "version.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void refuse(const std::string& why)
{
    reportError("", why);
    reportText(MessageLevel::Info, std::string(kUsageHint) + "\n");
    std::exit(2);
}

// Checked before start-up so that a refused size opens no window. Without a
// display the start-up itself reports that.
void checkSizeAgainstDisplay(const StartOptions& start)
{
    const std::optional<DisplaySize> display = displaySize();
    if (display && (start.modeWidth > display->width || start.modeHeight > display->height))
        refuse("--size " + std::to_string(start.modeWidth) + "x" + std::to_string(start.modeHeight) +
               " is larger than the display's " + std::to_string(display->width) + "x" +
               std::to_string(display->height));
}

}  // namespace

int main(int argc, char** argv)
{
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(playerHelp(), stdout);
        return 0;
    case CommandLine::Action::Version:
        printVersion("vormix");
        return 0;
    case CommandLine::Action::Refuse:
        refuse(line.error);
    case CommandLine::Action::Play:
        break;
    }
    if (line.sizeGiven)
        checkSizeAgainstDisplay(line.start);
    // The same words with or without options: a folder that is no show is
    // the likeliest slip of a first run.
    if (const std::optional<std::string> missing = missingShow(line.start.showFolder)) {
        reportError("", *missing);
        reportText(MessageLevel::Info, std::string(kUsageHint) + "\n");
        return 1;
    }
    playShow(line.start);
}
