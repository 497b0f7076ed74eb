#include "timeline/sync.h"

#include <algorithm>
#include <limits>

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

int32_t addTime(int32_t time, int32_t duration)
{
    const int64_t sum = int64_t{time} + duration;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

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

int32_t syncEntryCount(int32_t trackNumber)
{
    if (trackNumber < 0 || static_cast<size_t>(trackNumber) >= script.syncTracks.size())
        return 0;
    return static_cast<int32_t>(script.syncTracks[trackNumber].size());
}
