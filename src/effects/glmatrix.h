// 4x4 float matrices as OpenGL keeps them (column by column), multiplied and
// applied to points the way the GL's own matrix and vertex code does it, so
// that a point placed here lands on the pixels the GL would have put it on.
#pragma once

#include "base/vector3.h"

#include <array>

using GlMatrix = std::array<float, 16>;
using ClipPoint = std::array<float, 4>;

// The GL's current matrix, of whichever matrix mode is current.
GlMatrix currentGlMatrix();

// a × b, as glRotatef and glMultMatrixf leave the current matrix a.
GlMatrix multiply(const GlMatrix& a, const GlMatrix& b);

// The point (x, y, z, 1) through m.
ClipPoint transform(const GlMatrix& m, const VECTOR& p);
