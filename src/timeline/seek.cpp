#include "timeline/seek.h"

#include "effects/ribbon.h"
#include "runtime/main.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/sync.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// The first frame after `frame` at which advancing could change `s`:
// an ordinary scene leaves the list at its end; a sync scene is activated or
// wraps its index in the very next frame, steps once its entry has run out
// (while it runs) and leaves at its own end; a template never changes. An
// index of 0 on a track without entries "wraps" to 0: no change.
int64_t nextChangeOf(const CScene& s, int64_t frame, int fps)
{
    const int64_t next = frame + 1;
    const auto at = [&](int32_t time) { return std::max(next, firstFrameAtOrAfter(time, fps)); };
    if (!s.sync)
        return s.insync ? kNever : at(s.endTime);
    if (s.syncIndex == -1 || (s.syncIndex > 0 && s.syncIndex >= syncEntryCount(s.syncTrack)))
        return next;
    int64_t change = s.insync ? kNever : at(s.syncEndTime);
    const int64_t step = at(s.endTime);
    if (gridTime(step, fps) < s.syncEndTime)
        change = std::min(change, step);
    return change;
}

// The first frame after `frame` at which advancing could change the show.
int64_t nextChange(int64_t frame, int fps)
{
    int64_t change = kNever;
    const auto next = static_cast<size_t>(script.nextLine);
    if (script.nextLine >= 0 && next < script.sceneLines.size() && next < script.sceneTimes.size())
        change = std::max(frame + 1, firstFrameAtOrAfter(script.sceneTimes[next], fps));
    for (const CScene& s : script.scenes)
        change = std::min(change, nextChangeOf(s, frame, fps));
    return change;
}

}  // namespace

int32_t gridTime(int64_t frame, int fps)
{
    return static_cast<int32_t>(frame * 1000 / fps);
}

int64_t firstFrameAtOrAfter(int64_t time, int fps)
{
    if (time <= 0)
        return 0;
    return (time * fps + 999) / 1000;
}

void rewindShow()
{
    script.scenes.clear();
    script.sceneCursor = script.scenes.begin();
    script.nextLine = 0;
    // A ribbon line read later must not lend its definitions before its time.
    scene1 = CBezier{};
    engine.ended = false;
}

void seekShow(int32_t time, int fps)
{
    rewindShow();
    for (int64_t frame = 0; frame < kNever && gridTime(frame, fps) < time && !engine.ended;
         frame = nextChange(frame, fps))
        effect.advance(gridTime(frame, fps));
}
