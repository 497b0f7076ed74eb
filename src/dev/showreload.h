// Reading the show again while it plays in dev mode: the script into a store
// of its own, swapped in only when it loaded, and the pictures, models and
// music that changed.
#pragma once

#include "assets/assetrefresh.h"

// Reloads what changed since `stamps`, which it then updates, for a show at
// `showMs`. True when the show may have changed and must be put at its time
// again; that is said in one line, followed by the checks' findings about the
// script's lines. A script that no longer loads is reported with its line and
// those findings, and the previous one plays on.
bool reloadShow(FolderStamps& stamps, int32_t showMs);
