// The one start-up sequence that the player, the capture tool, the
// benchmarks and the tests run: its steps fill the settings `einit`
// (platform/settings.h), open the window and load the show.
#pragma once

#include "platform/settings.h"
#include "script/scriptstore.h"

#include <cstdint>
#include <optional>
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

// The steps of the start-up, in the order init takes them.
namespace startup {

// The whole sequence; a failure is reported and ends the program through
// the teardown with status 1.
void init(const StartOptions& options = {});
// Opens the window at the mode the settings ask for.
void window();
// The fixed OpenGL state and the default light.
void opengl();
// Loads every picture, model and music file of data/.
void dir();

}  // namespace startup

// Lets the script's option section decide the window and the sound.
void applyScriptSettings(CInit& settings, const ScriptSettings& script);
// The options that override the script's, applied before the window opens.
void applyStartOptions(CInit& settings, const StartOptions& options);

// Why a show cannot begin at startMs: its "end" comes at or before then, so
// not one frame would be shown. Empty when it can.
std::optional<std::string> startPastEnd(int32_t startMs);
