// The Bezier ribbon as it was first drawn: every segment its own two-point
// line strip in immediate mode. The reference for the ribbon's pixels and the
// baseline of its benchmark.
#pragma once

#include "script/scene.h"

// Draws the ribbon of `s` (its angle, translateFrom and rotateFrom) as
// CBezier::Bezier does after updating the scene, with the same GL state.
void drawRibbonSegmentBySegment(const CScene& s);
