// The window and its OpenGL context, through SDL.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

// Text of the window's caption.
constexpr const char* kWindowCaption = "Vormix";

// Why no window can be shown: no display is named and the user chose no
// video driver, so SDL would draw off screen and the show would play unseen.
// Nothing when a window can open.
std::optional<std::string> missingDisplay();

// Starts SDL's video and sets the mode: a double-buffered OpenGL context,
// the caption, and in full screen the cursor hidden before and after the
// mode is set. Null when SDL cannot start or the mode cannot be set, with
// the reason in why.
SDL_Surface* openWindow(int32_t width, int32_t height, uint32_t flags, bool windowed, std::string& why);

// Where the platform itself must show the mode just set: in the browser the
// page fits the canvas to the window for a full screen mode; a desktop's
// SDL has done all of it.
void presentMode(bool fullScreen);

// Shows the frame just drawn: swaps the buffers. In the browser, a frame
// after one that nothing waited for also waits for the page's next
// animation frame, so a loop that does not wait itself (dev mode's) draws no
// more frames than the page shows.
void showFrame();

// The largest window the display offers, from SDL started and stopped again
// for the question; nothing when SDL cannot tell.
struct DisplaySize {
    int width;
    int height;
};
std::optional<DisplaySize> displaySize();
