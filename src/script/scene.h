// CScene: one scene of the timeline, a plain value record that animates its
// values linearly from start to end. The scene list holds it by value.
#pragma once

#include "base/vector3.h"

#include <GL/gl.h>

#include <cstdint>
#include <type_traits>

struct COLOR {
    float r, g, b;
};

struct POINT2 {
    float x, y;
};

class CScene {
public:
    // Flags, one byte each, 0 or 1.
    bool blend;
    bool envmap;
    bool wireframe;
    bool rotateHasTo;
    bool translateHasTo;
    bool scaleHasTo;
    bool moveHasTo;
    bool colorHasTo;
    bool angleHasTo;
    bool objectHasTo;
    bool opacityHasTo;
    bool hasRotate;
    bool hasTranslate;
    bool hasScale;
    bool hasMove;
    bool hasColor;
    bool hasOpacity;
    bool hasMask;
    bool maskHasTo;
    bool sync;
    bool insync;
    bool center;

    int32_t duration;
    int32_t startTime;
    int32_t endTime;
    int32_t syncEndTime;
    int32_t track;
    int32_t type;        // 0 model, 1 image layer, anything else draws nothing
    int32_t objectId;
    int32_t objectFrom;
    int32_t objectTo;
    int32_t maskId;
    int32_t maskFrom;
    int32_t maskTo;
    int32_t blendSrc;
    int32_t blendDst;
    int32_t width;
    int32_t height;
    int32_t syncTrack;
    int32_t syncIndex;
    int32_t nextSyncTime;
    int32_t sceneKind;   // 0 ordinary scene, 1 the Bezier ribbon

    float opacity;
    float opacityFrom;
    float opacityTo;
    float angle;
    float angleFrom;
    float angleTo;
    float remaining;     // 1 at startTime, 0 at endTime

    COLOR color;
    COLOR colorFrom;
    COLOR colorTo;
    VECTOR rotateAxis;
    VECTOR rotateFrom;
    VECTOR rotateTo;
    VECTOR scale;
    VECTOR scaleFrom;
    VECTOR scaleTo;
    VECTOR translate;
    VECTOR translateFrom;
    VECTOR translateTo;
    POINT2 move;
    POINT2 moveFrom;
    POINT2 moveTo;

    int32_t line;        // the script file's line the scene was read from

    template <typename T>
    T valuePosition(T from, T to) const;

    // The show time `now` is the frame's, handed in by the renderer.
    void timeUpdate(int32_t now);
    void typeUpdate();
    void objUpdate();
    // The values objUpdate sets, without its OpenGL calls.
    void objValues();
    void imgUpdate();
    bool isRunning(int32_t now) const;
    void copy(const CScene& src);
};

template <>
float CScene::valuePosition<float>(float from, float to) const;
template <>
int32_t CScene::valuePosition<int32_t>(int32_t from, int32_t to) const;

// Whether a scene, or a record that keeps its times and sync marks under the
// same names, is to be drawn at now: a sync scene over its whole life, a
// template never, any other until its end.
template <typename Scene>
bool runsAt(const Scene& s, int32_t now)
{
    if (s.sync)
        return now < s.syncEndTime;
    if (s.insync)
        return false;
    return now < s.endTime;
}

// Defined here, in the code of its callers that draw, so that the script's
// floor itself needs no GL: the checker reads scene records without one.
inline void CScene::objUpdate()
{
    objValues();
    if (hasColor)
        glColor4f(color.r, color.g, color.b, opacity);
    else if (hasOpacity)
        glColor4f(1, 1, 1, opacity);
    if (hasTranslate)
        glTranslatef(translate.x, translate.y, translate.z);
    if (hasRotate)
        glRotatef(angle, rotateAxis.x, rotateAxis.y, rotateAxis.z);
    if (hasScale)
        glScalef(scale.x, scale.y, scale.z);
}

// The scene list moves records with whole-record copies.
static_assert(std::is_trivially_copyable<CScene>::value, "CScene must stay trivially copyable");
