// The browser's display: the page's canvas is always there to draw on.
#include "platform/window.h"

#include "platform/timer.h"

#include <emscripten.h>

namespace {

EM_JS(void, pagePresentMode, (int fullScreen), { Module.vormixPage.presentMode(fullScreen != 0); });
EM_ASYNC_JS(void, pageShowFrame, (int showMs), { await Module.vormixPage.showFrame(showMs); });

}  // namespace

std::optional<std::string> missingDisplay()
{
    return std::nullopt;
}

// The canvas takes the script's mode; the page, not the player, fits it to
// the window.
std::optional<DisplaySize> displaySize()
{
    return std::nullopt;
}

void presentMode(bool fullScreen)
{
    pagePresentMode(fullScreen ? 1 : 0);
}

// The page hears the show time the frame was drawn at, the player's or dev mode's.
void showFrame()
{
    SDL_GL_SwapBuffers();
    pageShowFrame(timer.now);
}
