// VECTOR: three floats, used for positions, axes and scale factors by the
// camera, the scene record, the model loader and the ribbon.
#pragma once

struct VECTOR {
    float x, y, z;
};
