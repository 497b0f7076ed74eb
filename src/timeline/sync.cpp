#include "timeline/sync.h"

#include <algorithm>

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
