// The window and the fixed OpenGL state: CInit::window and CInit::opengl
// (declared with the settings record in init.h).
#pragma once

#include "runtime/init.h"

#include <optional>

// Text of the window's caption.
constexpr const char* kWindowCaption = "Vormix";

// The largest window the display offers, from SDL started and stopped again
// for the question; nothing when SDL cannot tell.
struct DisplaySize {
    int width;
    int height;
};
std::optional<DisplaySize> displaySize();
