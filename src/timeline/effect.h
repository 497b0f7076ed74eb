// The frame renderer: advances the show to a time and draws it. Owns the
// global `effect`.
#pragma once

#include "script/scene.h"
#include "script/scriptstore.h"
#include "timeline/sync.h"

#include <cstdint>
#include <functional>
#include <optional>

// Whether the show goes on after a frame or a step, or its "end" line came.
enum class ShowProgress { GoesOn, Ended };

class CEffect {
public:
    // One frame at show time now: the frame set-up, the show advanced to now,
    // then the scenes drawn and the buffers swapped, unless the show ended
    // in this frame (its "end" line): then nothing is drawn or shown.
    // `over`, when given, draws over the scenes before the swap.
    ShowProgress DrawGLScene(int32_t now, const std::function<void()>& over = nullptr);

    // The show at time now, without drawing: the next due batch of scene
    // lines becomes scenes, sync scenes step, finished scenes leave the list.
    ShowProgress advance(int32_t now);
    // Draws the running scenes as they are at time now, after advance(now).
    void drawScenes(int32_t now);
};

extern CEffect effect;

// Drawing binds textures, and nothing unbinds them at the end of a frame: a
// layer without a picture shows the texture bound last, maybe by a scene of
// an earlier frame.

// The start-up leaves no texture bound.
constexpr uint32_t kNoTextureBound = 0;
// The texture name that drawing a running scene at now leaves bound;
// nothing when it binds none. Works on a copy: the scene is not updated.
std::optional<uint32_t> textureLeftByScene(CScene s, int32_t now);
// The texture name that drawing the listed scenes at now leaves bound;
// nothing when none of them binds one.
std::optional<uint32_t> textureLeftByFrame(int32_t now);
// Binds a texture as the frames that left it bound did.
void bindTextureLeft(uint32_t texture);

// The steps of advance, for replaying the show without a pass over every
// scene at every frame.

// The start time of the next batch of scene lines; nothing after the last.
// Inline, as a seek asks at every batch.
inline std::optional<int32_t> nextBatchTime()
{
    const auto next = static_cast<size_t>(script.nextLine);
    if (script.nextLine < 0 || next >= script.sceneLines.size() || next >= script.sceneTimes.size())
        return std::nullopt;
    return script.sceneTimes[next];
}
// Reads that batch when it is due at now, and hands a ribbon line of it to
// the ribbon; nothing when no batch was due.
std::optional<ParsedBatch> parseDueLines(int32_t now);
