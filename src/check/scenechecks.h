// Checks of the scene table, read line by line the way the scene line parser
// reads it: words that are no keyword, operands that are no number, names
// that find no picture or model, scenes that are never drawn, sync scenes
// without their track, start times out of order, and "end".
#pragma once

#include "assets/datafolder.h"
#include "check/findingreport.h"
#include "check/writtenscript.h"

#include "script/scriptstore.h"

#include <cstdint>
#include <set>

// Returns the tracks of every scene line that the player reads.
std::set<int32_t> checkScenes(const CScript& store, const DataFolder& data, const WrittenScript& written,
                              Report& report);
