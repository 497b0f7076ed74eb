// Tube models on a torus: the example show's textured torus, and the torus
// knot that stands in for a large real model in the tests and benchmarks.
#pragma once

#include "threeds_writer.h"

// A ring of `rings` segments around the z axis, each a tube of `sides`
// segments. The seam vertices are doubled so the texture wraps cleanly:
// u runs `uRepeats` times round the ring, v once round the tube.
MeshModel makeTorus(float ringRadius, float tubeRadius, int rings, int sides, float uRepeats,
                    const std::string& texture);

// A (p, q) torus knot swept by a tube of `sides` segments along `segments`
// steps, laid out like the torus: (segments + 1) x (sides + 1) vertices and
// 2 x segments x sides faces; u runs once along the knot. No material.
MeshModel makeTorusKnot(int p, int q, float tubeRadius, int segments, int sides);
