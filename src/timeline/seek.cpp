#include "timeline/seek.h"

#include "base/stopsignal.h"
#include "effects/ribbon.h"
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

// The tracks that sync entries name, each with the scene that lends its
// definitions for a stretch of frames in which no batch comes and no lender
// changes or leaves. A track no scene carries stays so: a scene only takes a
// track from a scene that carries it. A track's first carrier lends the whole
// stretch: a scene before it can only take the track from it, and then
// carries the very same definitions. In such a stretch no step depends on
// another scene's step, and the copy of a step matters only when no later
// step replaces it.
class Lenders final : public TrackSource {
public:
    Lenders()
    {
        for (const SyncTrack& entries : script.syncTracks)
            for (const SYNC& entry : entries)
                if (std::none_of(tracks_.begin(), tracks_.end(),
                                 [&](const Lender& lender) { return lender.track == entry.track; }))
                    tracks_.push_back({entry.track, kNone});
    }

    // Finds each track's lender in the list as it is.
    void find()
    {
        const auto& scenes = script.scenes;
        for (Lender& lender : tracks_) {
            const auto carrier = std::find_if(scenes.begin(), scenes.end(),
                                              [&](const CScene& s) { return s.track == lender.track; });
            lender.scene = carrier == scenes.end() ? kNone : static_cast<size_t>(carrier - scenes.begin());
        }
    }

    // The first frame at which a lender may change or leave the list.
    int64_t firstChange(const std::vector<int64_t>& due) const
    {
        int64_t first = kNever;
        for (const Lender& lender : tracks_)
            if (lender.scene != kNone)
                first = std::min(first, due[lender.scene]);
        return first;
    }

    // Notes the lender; the copy waits for takeLender.
    bool lend(CScene&, int32_t track) override
    {
        for (const Lender& lender : tracks_)
            if (lender.track == track && lender.scene != kNone) {
                lastLender_ = lender.scene;
                return true;
            }
        return false;
    }

    // The scene the last step since the last call took its definitions from.
    std::optional<size_t> takeLender()
    {
        const size_t taken = lastLender_;
        lastLender_ = kNone;
        return taken == kNone ? std::nullopt : std::optional<size_t>(taken);
    }

private:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();
    struct Lender {
        int32_t track;
        size_t scene;  // index in the list
    };
    std::vector<Lender> tracks_;
    size_t lastLender_ = kNone;
};

// The replay's state at the top of one of its turns: all it needs to go on
// from there as a replay from 0 would.
struct Checkpoint {
    int64_t frame;
    int64_t batchFrame;
    int32_t nextLine;
    std::vector<CScene> scenes;
    std::vector<int64_t> due;
    CBezier ribbon;
};

// Checkpoints that replays leave, a few seconds of show apart, for one
// revision of the script at one grid rate: a later seek goes on from the last
// one before its time instead of from 0, so that seeking again, back or
// forth, costs a few seconds of replay wherever it lands.
class Checkpoints {
public:
    // The last checkpoint at or before `frame`; none when the script or the
    // grid are not those the checkpoints were taken for.
    const Checkpoint* atOrBefore(int64_t frame, int fps)
    {
        if (script.revision != revision_ || fps != fps_) {
            taken_.clear();
            heldScenes_ = 0;
            revision_ = script.revision;
            fps_ = fps;
        }
        const auto after = std::upper_bound(taken_.begin(), taken_.end(), frame,
                                            [](int64_t f, const Checkpoint& c) { return f < c.frame; });
        return after == taken_.begin() ? nullptr : &*(after - 1);
    }

    // Takes one at `frame` when it lies far enough past the last; a script
    // that was never read as a whole (revision 0) has none, and neither has a
    // replay that a stop request may have cut a batch of short.
    void offer(int64_t frame, int64_t batchFrame, const std::vector<int64_t>& due)
    {
        const int64_t spacing = int64_t{kCheckpointSeconds} * fps_;
        if (revision_ == 0 || heldScenes_ > kMaxHeldScenes || stopRequested() ||
            (!taken_.empty() && frame < taken_.back().frame + spacing))
            return;
        taken_.push_back({frame, batchFrame, script.nextLine, script.scenes, due, scene1});
        heldScenes_ += script.scenes.size();
    }

private:
    static constexpr int kCheckpointSeconds = 5;
    // About 30 MB of scenes: a show beyond that keeps the checkpoints it has.
    static constexpr size_t kMaxHeldScenes = 100000;

    uint64_t revision_ = 0;
    int fps_ = 0;
    std::vector<Checkpoint> taken_;  // ascending frames
    size_t heldScenes_ = 0;
};

Checkpoints& checkpoints()
{
    static Checkpoints all;
    return all;
}

// Replays the grid scene by scene. Beside each listed scene it keeps the first
// frame at which advancing could change it; a scene left out of a frame would
// have been left as it was. From each batch to the next, while no lender
// changes, each scene is replayed on its own through its due frames. A frame
// in which a lender changes is driven as a whole pass would: only the scenes
// due, in list order, each meeting those before it driven and those after
// it not yet.
class SceneReplay {
public:
    explicit SceneReplay(int fps) : fps_(fps) {}

    ShowProgress run(int32_t time)
    {
        // The frames before `end` are those with a time before `time`.
        const int64_t end = firstFrameAtOrAfter(time, fps_);
        int64_t frame = 0;
        int64_t batchFrame = nextBatchFrame(-1, fps_);
        if (const Checkpoint* from = checkpoints().atOrBefore(end, fps_)) {
            frame = from->frame;
            batchFrame = from->batchFrame;
            script.nextLine = from->nextLine;
            script.scenes = from->scenes;
            due_ = from->due;
            scene1 = from->ribbon;
        }
        bool ended = false;
        while (frame < end && !ended) {
            checkpoints().offer(frame, batchFrame, due_);
            const int32_t now = gridTime(frame, fps_);
            const size_t listed = script.scenes.size();
            if (frame >= batchFrame) {
                if (const std::optional<ParsedBatch> batch = parseDueLines(now)) {
                    ended = batch->endsShow;
                    scheduleBatch(frame, listed, batch->lastPlaced);
                    batchFrame = nextBatchFrame(frame, fps_);
                }
            }
            batchFrame = std::max(frame + 1, batchFrame);
            lenders_.find();
            // The frame that meets "end" is the last one played.
            const int64_t last = ended ? frame + 1 : end;
            const int64_t stop = std::min({batchFrame, last, lenders_.firstChange(due_)});
            const int64_t next = stop > frame ? replayApart(stop) : driveDue(frame, now);
            frame = std::min(next, batchFrame);
        }
        script.sceneCursor = script.scenes.end();
        return ended ? ShowProgress::Ended : ShowProgress::GoesOn;
    }

private:
    static constexpr int64_t kGone = -1;

    // Schedules the scenes of the batch just read into a list of `listed`
    // scenes, as if last driven in the frame before. The parser says where
    // the batch's last scene went, so a batch of one is found there;
    // a larger one goes anywhere, and every scene is scheduled afresh.
    void scheduleBatch(int64_t frame, size_t listed, size_t lastPlaced)
    {
        const auto& scenes = script.scenes;
        if (scenes.size() == listed + 1) {
            const auto at = static_cast<std::ptrdiff_t>(lastPlaced);
            due_.insert(due_.begin() + at, nextChangeOf(scenes[lastPlaced], frame - 1, fps_));
            return;
        }
        due_.resize(scenes.size());
        for (size_t i = 0; i < due_.size(); ++i)
            due_[i] = nextChangeOf(scenes[i], frame - 1, fps_);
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

    // Every scene through its frames before `stop` on its own, the lenders
    // standing still; returns the next frame any is due.
    int64_t replayApart(int64_t stop)
    {
        auto& scenes = script.scenes;
        bool anyGone = false;
        for (size_t i = 0; i < scenes.size(); ++i) {
            CScene& s = scenes[i];
            int64_t frame = due_[i];
            for (; frame < stop; frame = nextChangeOf(s, frame, fps_))
                if (!driveScene(s, gridTime(frame, fps_), &lenders_)) {
                    frame = kGone;
                    break;
                }
            const std::optional<size_t> lender = lenders_.takeLender();
            if (lender && frame != kGone) {
                // The step set its own times; the definitions come from the lender.
                const int32_t start = s.startTime;
                const int32_t end = s.endTime;
                s.copy(scenes[*lender]);
                s.startTime = start;
                s.endTime = end;
            }
            due_[i] = frame;
            anyGone |= frame == kGone;
        }
        if (anyGone)
            removeGone();
        return due_.empty() ? kNever : *std::min_element(due_.begin(), due_.end());
    }

    // Takes the scenes that left out of the list, moving the rest in runs.
    void removeGone()
    {
        auto& scenes = script.scenes;
        const auto at = [](auto& v, size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
        size_t kept = 0;
        for (size_t i = 0; i < due_.size();) {
            if (due_[i] == kGone) {
                ++i;
                continue;
            }
            const size_t run = i;
            while (i < due_.size() && due_[i] != kGone)
                ++i;
            if (kept != run) {
                std::move(at(scenes, run), at(scenes, i), at(scenes, kept));
                std::move(at(due_, run), at(due_, i), at(due_, kept));
            }
            kept += i - run;
        }
        scenes.resize(kept);
        due_.resize(kept);
    }

    int fps_;
    std::vector<int64_t> due_;  // beside script.scenes
    Lenders lenders_;
};

}  // namespace


void rewindShow()
{
    script.scenes.clear();
    script.sceneCursor = script.scenes.begin();
    script.nextLine = 0;
    // A ribbon line read later must not lend its definitions before its time.
    scene1 = CBezier{};
}

ShowProgress seekShow(int32_t time, int fps)
{
    rewindShow();
    return SceneReplay(fps).run(time);
}
