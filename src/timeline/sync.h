// Sync driving: moves a sync scene through the entries of its sync track,
// giving it the definitions of the scene that carries each entry's track.
// Written for any record that keeps a scene's times and sync bookkeeping
// under CScene's names, so that the seek's replay, which keeps only those,
// steps its records as the frame's pass steps the scenes.
#pragma once

#include "script/scene.h"
#include "script/scriptstore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// How many entries sync track `trackNumber` has; 0 for a track the script
// never defined. Inline, as the next two: a seek asks at every step.
inline int32_t syncEntryCount(int32_t trackNumber)
{
    if (trackNumber < 0 || static_cast<size_t>(trackNumber) >= script.syncTracks.size())
        return 0;
    return static_cast<int32_t>(script.syncTracks[static_cast<size_t>(trackNumber)].size());
}

// Entry `index` of sync track `trackNumber`, or null when either does not
// exist: a scene may name a track the script never defined.
inline const SYNC* syncEntry(int32_t trackNumber, int32_t index)
{
    if (index < 0 || index >= syncEntryCount(trackNumber))
        return nullptr;
    SyncTrack& track = script.syncTracks[static_cast<size_t>(trackNumber)];
    script.syncCursor = track.begin() + index;
    return &*script.syncCursor;
}

// Grid times stop at the end of the 32-bit clock instead of wrapping into the past.
inline int32_t addTime(int32_t time, int32_t duration)
{
    const int64_t sum = int64_t{time} + duration;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The first scene of the list on `track` (the sync scene itself included)
// lends its definitions to `scene`; false when no scene carries the track.
bool copyFromTrack(CScene& scene, int32_t track);

// In what follows, `lend(scene, track)` gives the scene the definitions of
// the scene that carries `track`, and says whether one does.

// A step starts now but ends on the grid: a late frame shortens it.
template <typename Scene>
void startStep(Scene& scene, int32_t now, int32_t gridStart, const SYNC& entry)
{
    scene.startTime = now;
    scene.nextSyncTime = addTime(gridStart, entry.duration);
    scene.endTime = scene.nextSyncTime;
}

// First activation (when the scene has not started yet) and the wrap of
// syncIndex; runs every frame for every sync scene, running or not.
template <typename Scene, typename Lend>
void prepareSync(Scene& scene, int32_t now, Lend&& lend)
{
    if (scene.syncIndex == -1) {
        scene.syncIndex = 0;
        const SYNC* first = syncEntry(scene.syncTrack, 0);
        if (first && lend(scene, first->track))
            startStep(scene, now, now, *first);
        ++scene.syncIndex;
    }
    if (scene.syncIndex >= syncEntryCount(scene.syncTrack))
        scene.syncIndex = 0;
}

// Starts the next entry once the current one has run out. An entry whose
// track no scene carries is skipped and adds no time.
template <typename Scene, typename Lend>
void advanceSync(Scene& scene, int32_t now, Lend&& lend)
{
    if (now < scene.endTime)
        return;
    const SYNC* entry = syncEntry(scene.syncTrack, scene.syncIndex);
    if (entry && lend(scene, entry->track))
        startStep(scene, now, scene.nextSyncTime, *entry);
    ++scene.syncIndex;
}

// A scene without a sync track is finished by its own times alone.
template <typename Scene>
bool finishedOnItsOwn(const Scene& s, int32_t now)
{
    return !s.sync && !s.insync && !runsAt(s, now);
}

// Drives one listed scene at now as the frame's pass does, given the list as
// that pass has left it; false when the scene leaves the list.
template <typename Scene, typename Lend>
bool driveScene(Scene& s, int32_t now, Lend&& lend)
{
    if (finishedOnItsOwn(s, now))
        return false;
    if (s.sync)
        prepareSync(s, now, lend);
    if (!runsAt(s, now))
        return s.insync;
    if (s.sync)
        advanceSync(s, now, lend);
    return true;
}
