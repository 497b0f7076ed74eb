// Image layers: a picture drawn as a blended 2D quad in screen pixels, with
// the scene's optional mask drawn first at the same place.
#pragma once

#include "timeline/scene.h"

// Draws an image layer whose times and values are up to date; leaves the
// perspective with the camera current again.
void drawImageLayer(CScene& scene);
