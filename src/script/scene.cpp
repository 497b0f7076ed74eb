#include "script/scene.h"

namespace {

VECTOR interpolate(const CScene& s, const VECTOR& from, const VECTOR& to)
{
    return {s.valuePosition(from.x, to.x), s.valuePosition(from.y, to.y), s.valuePosition(from.z, to.z)};
}

COLOR interpolate(const CScene& s, const COLOR& from, const COLOR& to)
{
    return {s.valuePosition(from.r, to.r), s.valuePosition(from.g, to.g), s.valuePosition(from.b, to.b)};
}

POINT2 interpolate(const CScene& s, const POINT2& from, const POINT2& to)
{
    return {s.valuePosition(from.x, to.x), s.valuePosition(from.y, to.y)};
}

// The current value: interpolated when the "to" value is in use, else the start value.
template <typename T>
T current(const CScene& s, bool hasTo, const T& from, const T& to)
{
    return hasTo ? interpolate(s, from, to) : from;
}

}  // namespace

template <>
float CScene::valuePosition<float>(float from, float to) const
{
    // With 0.75 remaining, 0 to 10 gives 10 + (0 - 10) * 0.75 = 2.5. Nothing is clamped: a
    // fraction outside 0 to 1 extrapolates.
    return to + (from - to) * remaining;
}

template <>
int32_t CScene::valuePosition<int32_t>(int32_t from, int32_t to) const
{
    // Subtracting as double avoids the overflow of two distant int32_t values. The cast below
    // drops the fraction: 0 to 10 at 0.75 gives 2.
    const double difference = static_cast<double>(from) - static_cast<double>(to);
    return static_cast<int32_t>(difference * remaining + to);
}

void CScene::timeUpdate(int32_t now)
{
    // 64-bit differences: times anywhere in the 32-bit range cannot overflow.
    const int64_t span = int64_t{startTime} - endTime;
    if (span == 0) {
        // A step of no length is over as soon as it starts.
        remaining = 0.0f;
        return;
    }
    // Start 1000, end 3000 and now 1500 give 1 - (-500 / -2000) = 0.75.
    const int64_t toGo = int64_t{startTime} - now;
    remaining = static_cast<float>(1.0 - static_cast<double>(toGo) / static_cast<double>(span));
}

void CScene::typeUpdate()
{
    objectId = objectHasTo ? valuePosition(objectFrom, objectTo) : objectFrom;
    maskId = maskHasTo ? valuePosition(maskFrom, maskTo) : maskFrom;
    angle = angleHasTo ? valuePosition(angleFrom, angleTo) : angleFrom;
    rotateAxis = current(*this, rotateHasTo, rotateFrom, rotateTo);
    opacity = opacityHasTo ? valuePosition(opacityFrom, opacityTo) : opacityFrom;
    color = current(*this, colorHasTo, colorFrom, colorTo);
}

void CScene::objValues()
{
    translate = current(*this, translateHasTo, translateFrom, translateTo);
    scale = current(*this, scaleHasTo, scaleFrom, scaleTo);
    // Replaces what typeUpdate took from opacityFrom, which may be left over from an earlier line.
    if (!hasOpacity)
        opacity = 1.0f;
}

void CScene::imgUpdate()
{
    move = current(*this, moveHasTo, moveFrom, moveTo);
    scale = current(*this, scaleHasTo, scaleFrom, scaleTo);
}

bool CScene::isRunning(int32_t now) const
{
    return runsAt(*this, now);
}

// Takes over the definitions; the sync bookkeeping, the image size, the
// current values and the line it was read from stay this record's own.
void CScene::copy(const CScene& src)
{
    // Has to be taken before the assignment overwrites these members.
    const CScene kept = *this;
    *this = src;
    sync = kept.sync;
    insync = kept.insync;
    syncTrack = kept.syncTrack;
    syncIndex = kept.syncIndex;
    nextSyncTime = kept.nextSyncTime;
    syncEndTime = kept.syncEndTime;
    width = kept.width;
    height = kept.height;
    remaining = kept.remaining;
    objectId = kept.objectId;
    maskId = kept.maskId;
    opacity = kept.opacity;
    angle = kept.angle;
    color = kept.color;
    rotateAxis = kept.rotateAxis;
    scale = kept.scale;
    translate = kept.translate;
    move = kept.move;
    line = kept.line;
}
