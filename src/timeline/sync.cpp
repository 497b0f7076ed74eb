#include "timeline/sync.h"

#include "script/scriptstore.h"

#include <algorithm>
#include <limits>

namespace {

// Entry `index` of sync track `trackNumber`, or null when either does not
// exist: a scene may name a track the script never defined.
const SYNC* syncEntry(int32_t trackNumber, int32_t index)
{
    if (trackNumber < 0 || static_cast<size_t>(trackNumber) >= script.syncTracks.size())
        return nullptr;
    SyncTrack& track = script.syncTracks[trackNumber];
    if (index < 0 || static_cast<size_t>(index) >= track.size())
        return nullptr;
    script.syncCursor = track.begin() + index;
    return &*script.syncCursor;
}

// Grid times stop at the end of the 32-bit clock instead of wrapping into the past.
int32_t addTime(int32_t time, int32_t duration)
{
    const int64_t sum = int64_t{time} + duration;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The first scene of the list on `track` (the sync scene itself included)
// lends its definitions to `scene`.
bool copyFromTrack(CScene& scene, int32_t track)
{
    auto& scenes = script.scenes;
    script.sceneProbe = std::find_if(scenes.begin(), scenes.end(),
                                     [track](const CScene& s) { return s.track == track; });
    if (script.sceneProbe == scenes.end())
        return false;
    scene.copy(*script.sceneProbe);
    return true;
}

bool takeFromTrack(CScene& scene, int32_t track, TrackSource* source)
{
    return source ? source->lend(scene, track) : copyFromTrack(scene, track);
}

// A step starts now but ends on the grid: a late frame shortens it.
void startStep(CScene& scene, int32_t now, int32_t gridStart, const SYNC& entry)
{
    scene.startTime = now;
    scene.nextSyncTime = addTime(gridStart, entry.duration);
    scene.endTime = scene.nextSyncTime;
}

}  // namespace

int32_t syncEntryCount(int32_t trackNumber)
{
    if (trackNumber < 0 || static_cast<size_t>(trackNumber) >= script.syncTracks.size())
        return 0;
    return static_cast<int32_t>(script.syncTracks[trackNumber].size());
}

void prepareSync(CScene& scene, int32_t now, TrackSource* source)
{
    if (scene.syncIndex == -1) {
        scene.syncIndex = 0;
        const SYNC* first = syncEntry(scene.syncTrack, 0);
        if (first && takeFromTrack(scene, first->track, source))
            startStep(scene, now, now, *first);
        ++scene.syncIndex;
    }
    if (scene.syncIndex >= syncEntryCount(scene.syncTrack))
        scene.syncIndex = 0;
}

void advanceSync(CScene& scene, int32_t now, TrackSource* source)
{
    if (now < scene.endTime)
        return;
    // An entry whose track no scene carries is skipped and adds no time.
    const SYNC* entry = syncEntry(scene.syncTrack, scene.syncIndex);
    if (entry && takeFromTrack(scene, entry->track, source))
        startStep(scene, now, scene.nextSyncTime, *entry);
    ++scene.syncIndex;
}
