#include "timeline/sync.h"

#include <algorithm>
#include <limits>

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
