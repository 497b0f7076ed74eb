// Runs a program of the build (the player by default) in a show folder, the
// way a user starts it, and reports how it ended.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct PlayerResult {
    bool timedOut = false;
    bool exited = false;  // ended by exit() rather than by a signal
    int status = -1;      // exit status when exited
    std::string stdErr;
    std::string stdOut;
    long peakMemoryKb = 0;  // the process's peak resident size
};

struct PlayerOptions {
    std::string program = VORMIX_PLAYER;
    std::vector<std::string> args;
    std::vector<std::string> env;                 // NAME=value, added to ours; NAME alone removes it
    int timeoutMs = 20000;
    std::function<void(pid_t)> whileRunning;      // runs once the process has started
};

PlayerResult runPlayer(const std::string& folder, const PlayerOptions& options = {});

// Preloads the SDL probe (sdl_probe.cpp) into the program: each buffer swap
// adds a line with the colour at the frame's centre to swapLog, SDL_Quit adds
// "SDL_Quit" to quitLog, each video mode set adds "640x480 full screen" or
// "640x480 window" to videoLog; an empty name notes nothing.
void preloadSdlProbe(PlayerOptions& options, const std::string& swapLog, const std::string& quitLog = "",
                     const std::string& videoLog = "");
