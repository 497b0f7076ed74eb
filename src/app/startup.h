// The one start-up sequence that the player, the capture tool, the
// benchmarks and the tests run: CInit's steps (declared with the settings in
// platform/settings.h), all defined in startup.cpp.
#pragma once

#include "platform/settings.h"
#include "script/scriptstore.h"

#include <cstdint>
#include <optional>
#include <string>

// Lets the script's option section decide the window and the sound.
void applyScriptSettings(CInit& settings, const ScriptSettings& script);

// Why a show cannot begin at startMs: its "end" comes at or before then, so
// not one frame would be shown. Empty when it can.
std::optional<std::string> startPastEnd(int32_t startMs);
