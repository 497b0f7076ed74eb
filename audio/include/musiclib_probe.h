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

// The names of the seven calls received so far, in order ("System_Create", ...).
const std::vector<std::string>& musiclibCalls();
MusiclibLive musiclibLive();
