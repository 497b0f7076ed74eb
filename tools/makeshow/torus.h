// The example show's model: a textured torus.
#pragma once

#include "threeds_writer.h"

// A ring of `rings` segments around the z axis, each a tube of `sides`
// segments. The seam vertices are doubled so the texture wraps cleanly:
// u runs `uRepeats` times round the ring, v once round the tube.
MeshModel makeTorus(float ringRadius, float tubeRadius, int rings, int sides, float uRepeats,
                    const std::string& texture);
