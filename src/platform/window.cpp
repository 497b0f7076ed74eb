#include "platform/window.h"

#include <cstdlib>

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

SDL_Surface* failed(const char* what, std::string& why)
{
    why = std::string(what) + ": " + SDL_GetError();
    return nullptr;
}

}  // namespace

std::optional<std::string> missingDisplay()
{
    if (isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): play the show in a "
           "desktop session, or under xvfb-run for a test";
}

SDL_Surface* openWindow(int32_t width, int32_t height, uint32_t flags, bool windowed, std::string& why)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return failed("cannot start SDL", why);
    if (!windowed)
        SDL_ShowCursor(SDL_DISABLE);
    // Only applies to the next mode set, so it must come first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Surface* screen = SDL_SetVideoMode(width, height, 0, flags);
    if (screen == nullptr)
        return failed("cannot set the video mode", why);
    SDL_WM_SetCaption(kWindowCaption, nullptr);
    if (!windowed)
        SDL_ShowCursor(SDL_DISABLE);
    return screen;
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
