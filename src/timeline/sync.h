// Sync driving: moves a sync scene through the entries of its sync track,
// copying the scene of each entry's track from the live scene list.
#pragma once

#include "timeline/scene.h"

// How many entries sync track `trackNumber` has; 0 for a track the script
// never defined.
int32_t syncEntryCount(int32_t trackNumber);

// First activation (when the scene has not started yet) and the wrap of
// syncIndex; runs every frame for every sync scene, running or not.
void prepareSync(CScene& scene, int32_t now);

// Starts the next entry once the current one has run out.
void advanceSync(CScene& scene, int32_t now);
