// Checks of what loading and the option section make of the script: a byte
// order mark, macros that never end, words the option reader ignores, and
// sync tracks whose entries are lost, last 0 ms or name tracks that no scene
// carries.
#pragma once

#include "check/findingreport.h"
#include "check/writtenscript.h"

#include "script/options.h"

#include <cstdint>
#include <set>

void checkRunawayMacros(const CScript& store, Report& report);
// The player takes a byte order mark for part of the first word.
void checkByteOrderMark(const WrittenScript& written, Report& report);

// `carriedTracks`: the tracks of every scene line that the player reads.
void checkOptionSection(const CScript& store, const OptionSection& section, const std::set<int32_t>& carriedTracks,
                        const WrittenScript& written, Report& report);
