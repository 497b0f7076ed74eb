#include "runtime/init.h"

#include "runtime/camera.h"
#include "runtime/main.h"
#include "runtime/report.h"
#include "runtime/showtime.h"
#include "runtime/stopsignal.h"
#include "runtime/timer.h"
#include "script/scriptstore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

CInit einit;

namespace {

// Every path of the show is relative to the folder that holds data/.
void enterShowFolder(const std::string& folder)
{
    if (folder.empty() || chdir(folder.c_str()) == 0)
        return;
    reportError(folder, std::string("cannot be opened: ") + std::strerror(errno));
    engine.fail();
}

}  // namespace

std::optional<std::string> startPastEnd(int32_t startMs)
{
    const std::optional<int32_t> end = script.endTime();
    if (!end || *end > startMs)
        return std::nullopt;
    return "--start " + secondsText(startMs) + " s: the show ends at " + secondsText(*end) + " s";
}

namespace {

// Dev mode puts a late start on the last frame instead.
void refuseStartPastEnd(const StartOptions& options)
{
    if (!options.loadShow || options.dev || options.startMs <= 0)
        return;
    if (const std::optional<std::string> why = startPastEnd(options.startMs)) {
        reportError("", *why);
        engine.fail();
    }
}

}  // namespace

void CInit::setDefaults()
{
    videoFlags = kDefaultVideoFlags;
    screen = nullptr;
    windowed = false;
    soundEnabled = true;
    screenWidth = 640;
    screenHeight = 480;
    modeWidth = 640;
    modeHeight = 480;
}

void CInit::applyOverrides(const StartOptions& options)
{
    if (options.forceWindow)
        windowed = true;
    if (options.modeWidth > 0 && options.modeHeight > 0) {
        modeWidth = screenWidth = options.modeWidth;
        modeHeight = screenHeight = options.modeHeight;
    }
    if (options.mute)
        soundEnabled = false;
}

// The order matters: the script chooses the mode before the window opens, the
// textures need the GL context, and loading time must not count as show time.
// A stop signal is caught from the first read on and ends the loading between
// its steps; the caller then sees stopRequested().
void CInit::init(const StartOptions& options)
{
    catchStopSignals();
    setDefaults();
    enterShowFolder(options.showFolder);
    if (options.loadShow)
        script.init(kScriptPath);
    if (stopRequested())
        return;
    refuseStartPastEnd(options);
    applyOverrides(options);
    window();
    if (stopRequested())
        return;
    opengl();
    camera.init();
    if (options.loadShow)
        dir();
    timer.init();
}
