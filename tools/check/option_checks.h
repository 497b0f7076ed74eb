// Checks of what loading and the option section make of the script: macros
// that never end, words the option reader ignores, and sync tracks whose
// entries are lost or name tracks that no scene carries.
#pragma once

#include "report.h"
#include "written_script.h"

#include "script/options.h"

#include <cstdint>
#include <set>

void checkRunawayMacros(const CScript& store, Report& report);

// `carriedTracks`: the tracks of every scene line that the player reads.
void checkOptionSection(const CScript& store, const OptionSection& section, const std::set<int32_t>& carriedTracks,
                        const WrittenScript& written, Report& report);
