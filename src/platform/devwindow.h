// What dev mode asks of the window, without SDL: its size and its caption.
#pragma once

#include <string>

struct WindowInside {
    int width = 0;
    int height = 0;
};

// The inside of the window opened, in pixels; before one is open, the mode
// the settings ask for.
WindowInside windowInside();

// The window's caption; in the browser, the page's title.
void setWindowCaption(const std::string& text);
