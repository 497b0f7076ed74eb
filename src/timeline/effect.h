// The frame renderer: advances the show to a time and draws it. Owns the
// global `effect`.
#pragma once

#include <cstdint>

class CEffect {
public:
    // One frame at show time now: the frame set-up, the show advanced to now,
    // then the scenes drawn and the buffers swapped, unless the show ended
    // in this frame (its "end" line): then nothing is drawn or shown.
    void DrawGLScene(int32_t now);

    // The show at time now, without drawing: the next due batch of scene
    // lines becomes scenes, sync scenes step, finished scenes leave the list.
    void advance(int32_t now);
    // Draws the running scenes as they are at time now, after advance(now).
    void drawScenes(int32_t now);
};

extern CEffect effect;
