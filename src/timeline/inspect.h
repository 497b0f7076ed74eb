// The scenes alive at a show time as text, for dev mode's inspector: what
// puts each thing on screen, and the values the frame draws it with.
#pragma once

#include "script/scene.h"
#include "script/showmap.h"

#include <cstdint>
#include <string>

// "picture layer", "model", "ribbon", "sync scene, now picture layer", ...
std::string sceneKindText(const CScene& s);
// The file name of the scene's picture or model, or its number when none is loaded.
std::string sceneObjectText(const CScene& s);

// One line for a running scene at `now`: its script line, track, kind,
// object and current values, e.g.
// "line 4  track 2  picture layer  title.jpg  at 192 176-448 304  opacity 0.1";
// a sync scene's own track (from `map`) and the line of the template it shows.
std::string describeScene(const CScene& s, int32_t now, const ShowMap& map);

// A heading line and one line for each scene of the list running at `now`,
// in drawing order.
std::string describeAliveScenes(int32_t now);
