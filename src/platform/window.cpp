/*
 * Brings up SDL video and a double-buffered OpenGL window in one call; a step that fails returns
 * null through one helper that records SDL's reason.
 */
#include "platform/window.h"

namespace {

SDL_Surface* failed(const char* what, std::string& why)
{
    // SDL's error text is copied at once, before a later SDL call can replace it.
    why = std::string(what) + ": " + SDL_GetError();
    return nullptr;
}

}  // namespace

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
    presentMode((flags & SDL_FULLSCREEN) != 0 && !windowed);
    return screen;
}
