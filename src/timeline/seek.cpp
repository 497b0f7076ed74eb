#include "timeline/seek.h"

#include "effects/ribbon.h"
#include "runtime/main.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/sync.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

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
    // From `over` on the scene no longer runs: it neither steps nor, as a
    // template, changes again.
    const int64_t over = at(s.syncEndTime);
    const int64_t step = at(s.endTime);
    if (step < over)
        return step;
    return s.insync ? kNever : over;
}

// The first frame after `frame` at which the next batch is due.
int64_t nextBatchFrame(int64_t frame, int fps)
{
    const std::optional<int32_t> time = nextBatchTime();
    return time ? std::max(frame + 1, firstFrameAtOrAfter(*time, fps)) : kNever;
}

// Replays the grid scene by scene. Beside each listed scene it keeps the first
// frame at which advancing could change it; a frame drives only the scenes
// due then, in list order. A scene left out would have been left as it was,
// and the scenes driven meet the list as a whole pass would leave it: those
// before them already driven, those after not yet.
class SceneReplay {
public:
    explicit SceneReplay(int fps) : fps_(fps) {}

    void run(int32_t time)
    {
        int64_t batchFrame = nextBatchFrame(-1, fps_);
        for (int64_t frame = 0; frame < kNever && !engine.ended;) {
            const int32_t now = gridTime(frame, fps_);
            if (now >= time)
                break;
            if (frame >= batchFrame && parseDueLines(now)) {
                scheduleAll(frame);
                batchFrame = nextBatchFrame(frame, fps_);
            }
            frame = std::min(driveDue(frame, now), std::max(frame + 1, batchFrame));
        }
        script.sceneCursor = script.scenes.end();
    }

private:
    // A batch puts its scenes anywhere in the list: every scene is scheduled
    // afresh, as if last driven in the frame before.
    void scheduleAll(int64_t frame)
    {
        due_.resize(script.scenes.size());
        for (size_t i = 0; i < due_.size(); ++i)
            due_[i] = nextChangeOf(script.scenes[i], frame - 1, fps_);
    }

    // Drives the scenes due in `frame`; returns the next frame any is due.
    int64_t driveDue(int64_t frame, int32_t now)
    {
        auto& scenes = script.scenes;
        int64_t next = kNever;
        for (size_t i = 0; i < due_.size();) {
            if (due_[i] == frame) {
                if (!driveScene(scenes[i], now)) {
                    scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
                    due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                due_[i] = nextChangeOf(scenes[i], frame, fps_);
            }
            next = std::min(next, due_[i]);
            ++i;
        }
        return next;
    }

    int fps_;
    std::vector<int64_t> due_;  // beside script.scenes
};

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
    SceneReplay(fps).run(time);
}
