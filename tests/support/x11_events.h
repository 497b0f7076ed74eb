// Drives another process's window on the X display, as a user would.
#pragma once

#include <sys/types.h>

#include <string>

namespace x11 {

// The top-level window that process pid has mapped; 0 after the timeout.
unsigned long waitForWindowOf(pid_t pid, int timeoutMs);
// Key press and release of a key named as X names it ("Escape", "space").
void sendKey(unsigned long window, const std::string& keyName);
// The same with Shift held.
void sendShiftedKey(unsigned long window, const std::string& keyName);
void sendKeyRelease(unsigned long window, const std::string& keyName);
// The same with Ctrl held, and Shift too when `shift`.
void sendControlKey(unsigned long window, const std::string& keyName, bool shift = false);
// A press and release of mouse button `button` (1 left, 4 and 5 the wheel)
// at x, y in the window, from its upper left corner; the pointer moves there
// first.
void sendClick(unsigned long window, int x, int y, unsigned int button = 1);
// The pointer moved to x, y, with the left button held when `leftHeld`.
void sendPointerMove(unsigned long window, int x, int y, bool leftHeld = false);
// The left button pressed, or released, at x, y.
void sendLeftButton(unsigned long window, int x, int y, bool press);

// What a window manager sends when the user closes the window.
void sendCloseRequest(unsigned long window);

// Raises the window, lays another over it for a moment and takes it away, as
// a user moving a window across it does: the window's pixels are lost and X
// asks its owner to draw them again.
void coverBriefly(unsigned long window);

// The window's caption as the window manager reads it (UTF-8).
std::string windowTitle(unsigned long window);

struct WindowSize {
    int width = 0;
    int height = 0;
};
// The window's inside size; zero when it is gone.
WindowSize windowSize(unsigned long window);

}  // namespace x11
