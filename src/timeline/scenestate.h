// The GL state a scene draws under: its blending, wire frame and sphere-map
// texture generation, switched on before it is drawn and off after.
#pragma once

#include "script/scene.h"

void sceneStateOn(const CScene& s);
void sceneStateOff(const CScene& s);
