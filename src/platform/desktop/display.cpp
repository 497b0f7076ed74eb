// The display of a desktop session: X11 or Wayland, through SDL.
#include "platform/window.h"

#include <cstdlib>

namespace {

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
    SDL_Quit();
    return size;
}

void presentMode(bool) {}

void showFrame()
{
    SDL_GL_SwapBuffers();
}
