/*
 * Opens the show's window and sets the OpenGL state that drawing starts from. CInit::window must
 * run before CInit::opengl, whose calls need the context that setting the mode creates. A missing
 * display or a failed SDL step is reported and ends start-up, whereas displaySize just returns
 * nothing.
 */
#include "runtime/window.h"

#include "runtime/heap.h"
#include "runtime/light.h"
#include "runtime/main.h"
#include "runtime/report.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>

namespace {

[[noreturn]] void failStartup(const char* what)
{
    reportError("", std::string(what) + ": " + SDL_GetError());
    engine.fail();
}

// A variable set to an empty string counts as unset, so DISPLAY= names no display.
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::optional<std::string> missingDisplay()
{
    if (isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): play the show in a "
           "desktop session, or under xvfb-run for a test";
}

std::optional<DisplaySize> displaySize()
{
    if (missingDisplay() || SDL_Init(SDL_INIT_VIDEO) != 0)
        return std::nullopt;
    std::optional<DisplaySize> size;
    // Before a mode is set, the current size is the desktop's.
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo(); info && info->current_w > 0 && info->current_h > 0)
        size = DisplaySize{info->current_w, info->current_h};
    // The size is already copied out of SDL's own record, so SDL can stop here and start afresh
    // for the real window.
    SDL_Quit();
    return size;
}

void CInit::window()
{
    keepFreedMemory();
    if (const std::optional<std::string> why = missingDisplay()) {
        reportError("", *why);
        engine.fail();
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        failStartup("cannot start SDL");
    // Clears only the top bit: the default 0x80000007 becomes 0x00000007, and the other flags
    // stay.
    if (windowed)
        videoFlags &= ~kFullscreenFlag;
    else
        SDL_ShowCursor(SDL_DISABLE);
    // Only applies to the next mode set, so it must come first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    screen = SDL_SetVideoMode(modeWidth, modeHeight, 0, videoFlags);
    if (screen == nullptr)
        failStartup("cannot set the video mode");
    SDL_WM_SetCaption(kWindowCaption, nullptr);
    if (!windowed)
        SDL_ShowCursor(SDL_DISABLE);
}

void CInit::opengl()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // This only selects the mode; sphere mapping takes effect while GL_TEXTURE_GEN_S and
    // GL_TEXTURE_GEN_T are enabled.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);

    // Light 0 is configured and enabled, but lighting as a whole stays off.
    light.init();
    light.setLight(0, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    light.setLight(0, 1, 1.0f, 1.0f, 1.0f, 1.0f);
    light.initLight(0);
    light.deinit();
}
