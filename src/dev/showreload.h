// Reading the show again while it plays in dev mode: the script into a store
// of its own, swapped in only when it loaded, and the pictures, models and
// music that changed.
#pragma once

#include "gpu/assetrefresh.h"
#include "base/showpaths.h"
#include "script/scriptstore.h"

#include <optional>

// The show's files as the last reload (or the start) saw them.
struct ShowStamps {
    FolderStamps assets = stampDataFolder();
    FileStamp script = stampOf(kScriptPath);
};

struct ReloadOutcome {
    bool showChanged = false;  // the show must be put at its time again
    std::optional<ScriptFailure> scriptFailure;  // why the script no longer loads
};

// Reloads what changed since `stamps`, which it then updates, for a show at
// `showMs`. A show that changed says so in one line naming the files that
// changed (unless `announced` is false: the edit that changed it has said
// so), followed by the checks' findings about the script's lines. A script
// that no longer loads is reported with its line and those findings, and
// the previous one plays on.
ReloadOutcome reloadShow(ShowStamps& stamps, int32_t showMs, bool announced = true);
