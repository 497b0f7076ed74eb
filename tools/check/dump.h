// What the player reads from the script, printed for the author: the option
// lines after preprocessing, the scene table with its start times, and the
// sync tracks.
#pragma once

#include "script/options.h"

#include <cstdio>
#include <optional>

// Without a section (no "@sync"), every line counts as an option line, and
// there is no scene table and no sync track to show.
void printDump(std::FILE* out, const CScript& store, const std::optional<OptionSection>& section);
