// What tests may observe of the music library: the calls it received and what
// is still alive.
#pragma once

#include <string>
#include <vector>

struct MusiclibLive {
    int systems = 0;   // created and not yet released
    int sounds = 0;    // created and not yet released
    bool deviceOpen = false;
};

// The names of the calls received so far, in order ("System_Create", ...);
// the getters, which a player may call every frame, are left out.
const std::vector<std::string>& musiclibCalls();
MusiclibLive musiclibLive();
