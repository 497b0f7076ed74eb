#include "timeline/effect.h"

#include "gpu/modeldrawing.h"
#include "effects/ribbon.h"
#include "platform/window.h"
#include "script/scriptstore.h"
#include "timeline/frustum.h"
#include "timeline/layer.h"
#include "timeline/scenestate.h"
#include "timeline/sync.h"

#include <GL/gl.h>

#include <algorithm>
#include <optional>

CEffect effect;

namespace {

constexpr float kLineWidth = 3.0f;  // wire-frame models and the ribbon's strands

constexpr int32_t kModelType = 0;
constexpr int32_t kImageLayerType = 1;
constexpr int32_t kOrdinaryScene = 0;
constexpr int32_t kRibbonScene = 1;

void setUpFrame()
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(kLineWidth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadFrustum();
}

// The model's transform goes into the projection matrix, saved around it.
void drawModel(CScene& s)
{
    glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    s.objUpdate();
    Show3DS(s.objectId, s.maskId);
    glPopMatrix();
    glPopAttrib();
}

void drawOrdinaryScene(CScene& s, int32_t now)
{
    s.timeUpdate(now);
    s.typeUpdate();
    if (s.type == kModelType)
        drawModel(s);
    else if (s.type == kImageLayerType)
        drawImageLayer(s);
}

void drawScene(CScene& s, int32_t now)
{
    sceneStateOn(s);
    if (s.sceneKind == kOrdinaryScene)
        drawOrdinaryScene(s, now);
    else if (s.sceneKind == kRibbonScene)
        scene1.Bezier(now);  // the list entry gives only timing and state
    sceneStateOff(s);
}

}  // namespace

// Works out what drawScene binds, without drawing.
std::optional<uint32_t> textureLeftByScene(CScene s, int32_t now)
{
    if (s.sceneKind != kOrdinaryScene)
        return std::nullopt;
    s.timeUpdate(now);
    s.typeUpdate();
    if (s.type == kModelType)
        return static_cast<uint32_t>(textureLeftBy3DS(s.objectId, s.maskId));
    if (s.type == kImageLayerType)
        return textureLeftByLayer(s);
    return std::nullopt;
}

// At most one batch of scene lines becomes scenes per frame.
std::optional<ParsedBatch> parseDueLines(int32_t now)
{
    const std::optional<int32_t> due = nextBatchTime();
    if (!due || now < *due)
        return std::nullopt;
    std::optional<ParsedBatch> batch = script.parse();
    if (batch->ribbon)
        scene1.copy(*batch->ribbon);
    return batch;
}

// One pass in list order: drive each sync scene, retire each finished scene.
// Templates stay for ever. A run of scenes finished by their own times
// leaves in one step: a batch of many scenes that end together then costs
// one shift of the list, not one per scene. Drawing changes no scene's definitions, so the
// scenes a sync scene copies are the same as when each scene was driven and
// drawn in one pass.
ShowProgress CEffect::advance(int32_t now)
{
    const std::optional<ParsedBatch> batch = parseDueLines(now);
    auto& scenes = script.scenes;
    script.sceneCursor = scenes.begin();
    while (script.sceneCursor != scenes.end()) {
        if (finishedOnItsOwn(*script.sceneCursor, now)) {
            const auto runEnd = std::find_if_not(script.sceneCursor, scenes.end(),
                                                 [now](const CScene& next) { return finishedOnItsOwn(next, now); });
            script.sceneCursor = scenes.erase(script.sceneCursor, runEnd);
        } else if (driveScene(*script.sceneCursor, now, copyFromTrack)) {
            ++script.sceneCursor;
        } else {
            script.sceneCursor = scenes.erase(script.sceneCursor);
        }
    }
    return batch && batch->endsShow ? ShowProgress::Ended : ShowProgress::GoesOn;
}

void CEffect::drawScenes(int32_t now)
{
    auto& scenes = script.scenes;
    for (script.sceneCursor = scenes.begin(); script.sceneCursor != scenes.end(); ++script.sceneCursor)
        if (script.sceneCursor->isRunning(now))
            drawScene(*script.sceneCursor, now);
}

std::optional<uint32_t> textureLeftByFrame(int32_t now)
{
    const auto& scenes = script.scenes;
    for (auto s = scenes.rbegin(); s != scenes.rend(); ++s)
        if (s->isRunning(now))
            if (const std::optional<uint32_t> texture = textureLeftByScene(*s, now))
                return texture;
    return std::nullopt;
}

void bindTextureLeft(uint32_t texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Nothing of the show calls OpenGL while it advances, so the calls of a frame
// are those of drawing it in one pass; the frame that meets "end" stops after
// the set-up, and the frame loop leaves before any swap.
ShowProgress CEffect::DrawGLScene(int32_t now, const std::function<void()>& over)
{
    setUpFrame();
    if (advance(now) == ShowProgress::Ended)
        return ShowProgress::Ended;
    drawScenes(now);
    if (over)
        over();
    showFrame();
    return ShowProgress::GoesOn;
}
