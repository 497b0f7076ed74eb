// The settings record and the start-up sequence. Owns the global `einit`.
// `window` and `opengl` live in window.cpp, `dir` (the data scan) in
// assets/dir.cpp.
#pragma once

#include <cstdint>

struct SDL_Surface;

class CInit {
public:
    uint32_t videoFlags;    // flags for the SDL video-mode call
    SDL_Surface* screen;    // what the video-mode call returned
    bool windowed;          // run in a window instead of full screen
    bool soundEnabled;      // music on or off
    int32_t screenWidth;    // drawing size: 2D projection and image centring
    int32_t screenHeight;
    int32_t modeWidth;      // size passed to the video-mode call
    int32_t modeHeight;

    void init();
    void window();
    void opengl();
    void dir();

    void setDefaults();
};

constexpr uint32_t kFullscreenFlag = 0x80000000u;  // SDL_FULLSCREEN
constexpr uint32_t kDefaultVideoFlags = 0x80000007u;  // full screen, async blit, OpenGL, HW surface

extern CInit einit;
