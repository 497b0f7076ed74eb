// The settings record that the window, the music and the renderer read.
// Owns the global `einit`; the start-up that fills it is the app's
// (app/startup.h).
#pragma once

#include <SDL.h>

#include <cstdint>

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

    // Full screen, sound on, 640 by 480.
    void setDefaults();
};

constexpr uint32_t kFullscreenFlag = SDL_FULLSCREEN;
constexpr uint32_t kDefaultVideoFlags = SDL_FULLSCREEN | SDL_ASYNCBLIT | SDL_OPENGL | SDL_HWSURFACE;

extern CInit einit;
