// Sync driving: moves a sync scene through the entries of its sync track,
// copying the scene of each entry's track from the live scene list.
#pragma once

#include "script/scene.h"

// How many entries sync track `trackNumber` has; 0 for a track the script
// never defined.
int32_t syncEntryCount(int32_t trackNumber);

// Where a stepping sync scene takes the definitions of an entry's track
// from, in place of the live scene list. Without one a step takes them from
// the list's first scene on the track, the stepping scene itself included.
class TrackSource {
public:
    // Gives `scene` the definitions of the scene that carries `track`;
    // false when no scene does.
    virtual bool lend(CScene& scene, int32_t track) = 0;

protected:
    ~TrackSource() = default;
};

// First activation (when the scene has not started yet) and the wrap of
// syncIndex; runs every frame for every sync scene, running or not.
void prepareSync(CScene& scene, int32_t now, TrackSource* source = nullptr);

// Starts the next entry once the current one has run out.
void advanceSync(CScene& scene, int32_t now, TrackSource* source = nullptr);
