// The sphere map's texture coordinates (glTexGeni's GL_SPHERE_MAP), computed
// for a GL that generates none, as the desktop's GL computes them.
#pragma once

#include <array>

// The sphere map's s and t at a vertex, from the model-view matrix
// (column-major), the position and the current normal.
std::array<float, 2> sphereMapCoordinates(const std::array<float, 16>& modelview, const std::array<float, 3>& position,
                                          const std::array<float, 3>& normal);
