// The frame renderer: draws one frame of the show. Owns the global `effect`.
#pragma once

class CEffect {
public:
    void DrawGLScene();
};

extern CEffect effect;
