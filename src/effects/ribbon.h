// The Bezier ribbon: 500 coloured strands drawn from the scene `scene1`,
// which the scene line parser fills from the last ribbon line. Owns `scene1`.
#pragma once

#include "script/scene.h"

class CBezier : public CScene {
public:
    // Draws the ribbon as it is at show time now.
    void Bezier(int32_t now);
};

extern CBezier scene1;
