// The window and the fixed OpenGL state: CInit::window and CInit::opengl
// (declared with the settings record in init.h).
#pragma once

#include "runtime/init.h"

#include <optional>
#include <string>

// Text of the window's caption.
constexpr const char* kWindowCaption = "Vormix";

// Why no window can be shown: no display is named and the user chose no
// video driver, so SDL would draw off screen and the show would play unseen.
// Nothing when a window can open.
std::optional<std::string> missingDisplay();

// The largest window the display offers, from SDL started and stopped again
// for the question; nothing when SDL cannot tell.
struct DisplaySize {
    int width;
    int height;
};
std::optional<DisplaySize> displaySize();
