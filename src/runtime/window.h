// The window and the fixed OpenGL state: CInit::window and CInit::opengl
// (declared with the settings record in init.h).
#pragma once

#include "runtime/init.h"

// Text of the window's caption.
constexpr const char* kWindowCaption = "Vormix";
