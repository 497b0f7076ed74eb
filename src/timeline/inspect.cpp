/*
 * Turns the scenes running at a show time into lines of text. Each scene is copied and the copy is
 * brought to that time; its kind and object are read next, and the layer or model values are
 * updated just before they are printed. One show map, built per call, serves every line, while
 * names and templates are looked up in the loaded assets and the scene list.
 */
#include "timeline/inspect.h"

#include "assets/gfx.h"
#include "base/showtime.h"
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "timeline/layer.h"
#include "script/showmap.h"

#include <cstdio>

namespace {

constexpr int32_t kModelType = 0;
constexpr int32_t kImageLayerType = 1;
constexpr int32_t kRibbonScene = 1;

// Six significant digits without trailing zeros: 192.0 gives "192", 0.1 gives "0.1", 1234567 gives
// "1.23457e+06".
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string triple(float a, float b, float c)
{
    return number(a) + " " + number(b) + " " + number(c);
}

// sceneKind is tested before type, as in drawScene: type decides what is drawn only when sceneKind
// is 0.
std::string drawnKindText(const CScene& s)
{
    if (s.sceneKind == kRibbonScene)
        return "ribbon";
    if (s.sceneKind != 0)
        return "nothing (scene " + std::to_string(s.sceneKind) + ")";
    if (s.type == kModelType)
        return "model";
    if (s.type == kImageLayerType)
        return "picture layer";
    return "nothing (type " + std::to_string(s.type) + ")";
}

std::string pictureName(int32_t textureId)
{
    // A layer's objectId is the texture name itself, so the match is by textureId, not by place in
    // the list. Widening to 64 bits keeps a negative textureId from being compared as a large
    // unsigned number.
    for (const STextures* t = gfx.textures.get(); t; t = t->next.get())
        if (static_cast<int64_t>(t->textureId) == textureId)
            return t->name;
    return "picture " + std::to_string(textureId);
}

std::string modelName(int32_t position)
{
    // A model's number is its place in the list, counted from 0 at the head; a negative one, or
    // one past the end, is given as a number instead.
    int32_t at = 0;
    for (const SObjects* o = gfx.objects.get(); o; o = o->next.get(), ++at)
        if (at == position)
            return o->name;
    return "model " + std::to_string(position);
}

// The values the frame draws a layer with: where its quad lies, its turn.
std::string layerValues(CScene& s)
{
    // Must come before layerQuad, which reads the move and scale this brings up to date.
    s.imgUpdate();
    const Quad quad = layerQuad(s, einit.screenWidth, einit.screenHeight);
    std::string text = "  at " + number(quad.x1) + " " + number(quad.y1) + "-" + number(quad.x2) + " " +
                       number(quad.y2);
    if (s.hasRotate)
        text += "  angle " + number(s.angle) + " axis " + triple(s.rotateAxis.x, s.rotateAxis.y, s.rotateAxis.z);
    return text;
}

std::string modelValues(CScene& s)
{
    s.objValues();
    std::string text;
    if (s.hasTranslate)
        text += "  translate " + triple(s.translate.x, s.translate.y, s.translate.z);
    if (s.hasRotate)
        text += "  angle " + number(s.angle) + " axis " + triple(s.rotateAxis.x, s.rotateAxis.y, s.rotateAxis.z);
    if (s.hasScale)
        text += "  scale " + triple(s.scale.x, s.scale.y, s.scale.z);
    return text;
}

std::string colourValues(const CScene& s)
{
    std::string text;
    if (s.hasColor)
        text += "  color " + triple(s.color.r, s.color.g, s.color.b);
    if (s.hasOpacity)
        text += "  opacity " + number(s.opacity);
    return text;
}

// A sync scene takes on its template's track with the rest of its
// definitions; its own track is the one its line gives it.
int32_t ownTrack(const CScene& s, const ShowMap& map)
{
    // The script line picks the bar, since the scene's track may already be its template's.
    for (const SceneBar& bar : map.bars)
        if (bar.line == s.line && bar.kind == BarKind::Sync)
            return bar.track;
    return s.track;
}

// "  template line 20 track 22": whose definitions a sync scene shows now,
// the first scene of the list on that track that is not a sync scene.
std::string templateText(const CScene& s)
{
    for (const CScene& other : script.scenes)
        if (other.track == s.track && !other.sync)
            return "  template line " + std::to_string(other.line) + " track " + std::to_string(other.track);
    return "  template track " + std::to_string(s.track);
}

}  // namespace

std::string sceneKindText(const CScene& s)
{
    return s.sync ? "sync scene, now " + drawnKindText(s) : drawnKindText(s);
}

std::string sceneObjectText(const CScene& s)
{
    if (s.sceneKind == kRibbonScene)
        return "-";
    if (s.type == kImageLayerType)
        return pictureName(s.objectId);
    // Other scene kinds are not ruled out: kind 2 with type 0 still gets a model's name, although
    // its kind text says "nothing".
    if (s.type == kModelType)
        return modelName(s.objectId);
    return std::to_string(s.objectId);
}

std::string describeScene(const CScene& scene, int32_t now, const ShowMap& map)
{
    // A copy: the frame's own records are left as the frame left them.
    CScene s = scene;
    // Same order as drawOrdinaryScene; the kind, object and values below are read from what these
    // calls leave in the copy.
    s.timeUpdate(now);
    s.typeUpdate();
    const int32_t track = s.sync ? ownTrack(s, map) : s.track;
    std::string text = "line " + std::to_string(s.line) + "  track " + std::to_string(track) + "  " +
                       sceneKindText(s) + "  " + sceneObjectText(s);
    if (s.sync)
        text += templateText(s);
    if (s.sceneKind == 0 && s.type == kImageLayerType)
        text += layerValues(s);
    else if (s.sceneKind == 0 && s.type == kModelType)
        text += modelValues(s);
    return text + colourValues(s);
}

std::string describeAliveScenes(int32_t now)
{
    const ShowMap map = mapShow(script);
    std::string lines;
    int alive = 0;
    for (const CScene& s : script.scenes)
        if (s.isRunning(now)) {
            lines += "  " + describeScene(s, now, map) + "\n";
            ++alive;
        }
    return "vormix: " + secondsText(now) + " s: " + std::to_string(alive) + (alive == 1 ? " scene" : " scenes") +
           " alive, in drawing order\n" + lines;
}
