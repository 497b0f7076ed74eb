/*
 * Reports the window's size from the opened screen or else the settings, and passes captions to
 * SDL.
 */
#include "platform/devwindow.h"

#include "platform/settings.h"

#include <SDL.h>

WindowInside windowInside()
{
    if (einit.screen)
        return {einit.screen->w, einit.screen->h};
    return {einit.modeWidth, einit.modeHeight};
}

void setWindowCaption(const std::string& text)
{
    SDL_WM_SetCaption(text.c_str(), nullptr);
}
