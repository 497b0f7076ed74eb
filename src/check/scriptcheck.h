// The checks of a show's script, run the way the player reads it: what it
// would silently ignore or get wrong, each with its line as written.
// vormix-check prints them all; dev mode prints them when a script that was
// edited no longer loads.
#pragma once

#include "assets/datafolder.h"
#include "check/findingreport.h"
#include "check/writtenscript.h"
#include "script/options.h"

#include <optional>
#include <string>

struct ScriptCheck {
    CScript store;
    WrittenScript written;
    std::optional<OptionSection> section;  // nothing when no "@sync" ends the option section
    Report report;
};

// Loads the script at `path` without the loader's messages (runaway macros
// are findings here) and checks it against the names in `data`. What keeps
// the file from being read, nothing when it was.
std::optional<std::string> checkScript(const char* path, const DataFolder& data, ScriptCheck& check);
