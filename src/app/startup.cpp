#include "app/startup.h"

#include "app/main.h"
#include "assets/dir.h"
#include "assets/modeltable.h"
#include "base/report.h"
#include "base/showpaths.h"
#include "base/showtime.h"
#include "base/stopsignal.h"
#include "gpu/textureloader.h"
#include "platform/heap.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "timeline/camera.h"
#include "timeline/light.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Every path of the show is relative to the folder that holds data/.
void enterShowFolder(const std::string& folder)
{
    if (folder.empty() || chdir(folder.c_str()) == 0)
        return;
    reportError(folder, std::string("cannot be opened: ") + std::strerror(errno));
    engine.fail();
}

void loadScript(const char* path)
{
    const ScriptRead read = script.init(path);
    if (read.failure) {
        // A file that cannot be read is named; a script without "@sync" too.
        reportError(path, read.failure->what);
        engine.fail();
    }
    applyScriptSettings(einit, read.settings);
}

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

void applyScriptSettings(CInit& settings, const ScriptSettings& script)
{
    if (script.windowed)
        settings.windowed = true;
    if (script.soundOff)
        settings.soundEnabled = false;
    if (script.modeWidth > 0 && script.modeHeight > 0) {
        settings.modeWidth = settings.screenWidth = script.modeWidth;
        settings.modeHeight = settings.screenHeight = script.modeHeight;
    }
}

std::optional<std::string> startPastEnd(int32_t startMs)
{
    const std::optional<int32_t> end = script.endTime();
    if (!end || *end > startMs)
        return std::nullopt;
    return "--start " + secondsText(startMs) + " s: the show ends at " + secondsText(*end) + " s";
}

void applyStartOptions(CInit& settings, const StartOptions& options)
{
    if (options.forceWindow)
        settings.windowed = true;
    if (options.modeWidth > 0 && options.modeHeight > 0) {
        settings.modeWidth = settings.screenWidth = options.modeWidth;
        settings.modeHeight = settings.screenHeight = options.modeHeight;
    }
    if (options.mute)
        settings.soundEnabled = false;
}

namespace startup {

// The order matters: the script chooses the mode before the window opens, the
// textures need the GL context, and loading time must not count as show time.
// A stop signal is caught from the first read on and ends the loading between
// its steps; the caller then sees stopRequested().
void init(const StartOptions& options)
{
    catchStopSignals();
    einit.setDefaults();
    enterShowFolder(options.showFolder);
    if (options.loadShow)
        loadScript(kScriptPath);
    if (stopRequested())
        return;
    refuseStartPastEnd(options);
    applyStartOptions(einit, options);
    window();
    if (stopRequested())
        return;
    opengl();
    camera.init();
    // Dev mode seeks back and forth all the time.
    sound.renderAhead(options.dev);
    if (options.loadShow)
        dir();
    timer.init();
}

void window()
{
    keepFreedMemory();
    if (const std::optional<std::string> why = missingDisplay()) {
        reportError("", *why);
        engine.fail();
    }
    if (einit.windowed)
        einit.videoFlags &= ~kFullscreenFlag;
    std::string why;
    einit.screen = openWindow(einit.modeWidth, einit.modeHeight, einit.videoFlags, einit.windowed, why);
    if (einit.screen == nullptr) {
        reportError("", why);
        engine.fail();
    }
}

void opengl()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);

    // Light 0 is configured and enabled, but lighting as a whole stays off.
    light.init();
    light.setLight(0, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    light.setLight(0, 1, 1.0f, 1.0f, 1.0f, 1.0f);
    light.initLight(0);
    light.deinit();
}

// Every picture, model and music file in data/, in name order. An
// undecodable picture stops the start-up: the JPEG library has said why. A
// stop signal leaves the rest unloaded: the program is on its way out.
void dir()
{
    for (const std::string& name : dataEntryNames()) {
        if (stopRequested())
            return;
        const std::string path = dataPath(name);
        switch (assetKindOf(path)) {
        case AssetKind::Texture:
            if (loadTexture(path.c_str()) == TextureLoad::Undecodable)
                engine.fail();
            break;
        case AssetKind::Model:
            Load3DS(path.c_str());
            break;
        case AssetKind::Music:
            sound.init(path.c_str());
            break;
        case AssetKind::Ignored:
            break;
        }
    }
}

}  // namespace startup
