// Cubic Bezier curve evaluation for the ribbon effect.
#pragma once

#include "base/vector3.h"

// The point of the curve of four control points at parameter t.
VECTOR PBez3D(const VECTOR* controlPoints, float t);

// n points of the curve, t stepping from 0 by 1/(n-1) (accumulated), into out.
void CompBez(const VECTOR* controlPoints, int n, VECTOR* out);
