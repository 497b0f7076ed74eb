// The view transform applied after every perspective projection. Owns the
// global `camera`.
#pragma once

#include "base/vector3.h"

class CCamera {
public:
    VECTOR position;
    VECTOR rotation;  // degrees: x turns about Y, y about X, z about Z

    void init();
    void render();
    void translate(float x, float y, float z, bool add);
    void translate(VECTOR v, bool add);
    void rotate(float x, float y, float z, bool add);
    void rotate(VECTOR v, bool add);
    void add(VECTOR* a, VECTOR* b);
};

extern CCamera camera;
