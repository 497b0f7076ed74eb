// The settings record that the window, the music and the renderer read, and
// what the front ends ask of the start-up. Owns the global `einit`; its
// start-up steps are the app's (app/startup.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// What differs between the front ends that start a show. The player without
// arguments takes the defaults; the capture tool, the benchmarks and the
// tests set what they need, and they override the script's options.
struct StartOptions {
    std::string showFolder;    // the folder that holds data/; empty: the working directory
    bool loadShow = true;      // false: no script and no data scan, a bare window (tests)
    bool forceWindow = false;  // a window, whatever the script says
    int32_t modeWidth = 0;     // with modeHeight, both above 0: this mode and drawing
    int32_t modeHeight = 0;    // size, whatever the script says
    bool mute = false;         // no music, whatever the script says
    int32_t startMs = 0;       // the show time to begin at
    bool dev = false;          // dev mode: the author's keys, reload, no quit at "end"
};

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

    // The one start-up sequence; a failure is reported and ends the program
    // through the teardown with status 1.
    void init(const StartOptions& options = {});
    // Opens the window at the mode the settings ask for.
    void window();
    void opengl();
    void dir();

    void setDefaults();
    // The options that override the script's, applied before the window opens.
    void applyOverrides(const StartOptions& options);
};

constexpr uint32_t kFullscreenFlag = SDL_FULLSCREEN;
constexpr uint32_t kDefaultVideoFlags = SDL_FULLSCREEN | SDL_ASYNCBLIT | SDL_OPENGL | SDL_HWSURFACE;

extern CInit einit;
