#include "timeline/seek.h"

#include "base/stopsignal.h"
#include "effects/ribbon.h"
#include "script/placement.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/sync.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
// The due frame of an entry whose scene has left the list; the entry goes
// soon after.
constexpr int64_t kGone = -1;
// The track of such an entry: no record goes before it.
constexpr int32_t kGoneTrack = std::numeric_limits<int32_t>::max();

// A scene of the list as the replay keeps it: what decides when it steps and
// leaves and where later scenes go, and the scene line whose definitions it
// carries. A step takes a lender's definitions, and the lender's are those of
// a line too, so that the whole scene is made from two lines once the replay
// is over. The members keep CScene's names, so that it steps as a scene does.
// Records stay in their slots; the list orders entries that name them.
struct Listed {
    int32_t track;
    int32_t startTime;
    int32_t endTime;
    int32_t syncEndTime;
    int32_t syncTrack;
    int32_t syncIndex;
    int32_t nextSyncTime;
    bool sync;
    bool insync;
    uint32_t line;         // the scene line it was read from
    uint32_t definitions;  // the scene line whose definitions it carries
    int64_t leaveFrame;    // the frame whose pass retires it, whatever its steps; kNever for one that stays
};

// A place in the list: what a walk of it looks at, beside the slot of the
// record. `track` is the record's as of its last step.
struct Entry {
    int64_t due;    // the first frame at which advancing could change the scene
    int32_t track;
    int32_t floor;  // the lowest track it may carry before the lenders change
    uint32_t slot;
};

// The tracks a scene may carry from now on: an empty range has lowest >
// highest.
struct TrackRange {
    int32_t lowest = std::numeric_limits<int32_t>::max();
    int32_t highest = std::numeric_limits<int32_t>::min();

    void include(int32_t track)
    {
        lowest = std::min(lowest, track);
        highest = std::max(highest, track);
    }
};

// A step gives `scene` the definitions `lender` carries.
void takeDefinitions(Listed& scene, const Listed& lender)
{
    scene.track = lender.track;
    scene.definitions = lender.definitions;
}

// The whole scene a listed record stands for: the record of its own line,
// given the definitions of the line it carries, with its own times and steps.
CScene wholeScene(const Listed& s, const CScene& own, const CScene& definitions)
{
    CScene scene = own;
    if (s.definitions != s.line)
        scene.copy(definitions);
    scene.startTime = s.startTime;
    scene.endTime = s.endTime;
    scene.syncIndex = s.syncIndex;
    scene.nextSyncTime = s.nextSyncTime;
    return scene;
}

// The first frame after `frame` at which advancing could change `s`:
// an ordinary scene leaves the list at its end; a sync scene is activated or
// wraps its index in the very next frame, steps once its entry has run out
// (while it runs) and leaves at its own end; a template never changes. An
// index of 0 on a track without entries "wraps" to 0: no change.
int64_t nextChangeOf(const Listed& s, int64_t frame, int fps)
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
// definitions for a stretch of frames in which no batch brings a scene on
// such a track and no lender changes or leaves. A track no scene carries
// stays so: a scene only takes a track from a scene that carries it. A
// track's first carrier lends the whole stretch: a scene before it can only
// take the track from it, and then carries the very same definitions. In
// such a stretch no step depends on another scene's step. The lenders are
// found again only when the list may have others.
class Lenders {
public:
    Lenders()
    {
        for (const SyncTrack& entries : script.syncTracks)
            for (const SYNC& entry : entries)
                if (!names(entry.track)) {
                    named_.push_back(entry.track);
                    tracks_.push_back({entry.track, false, {}, kNever});
                }
        lent_.resize(script.syncTracks.size());
    }

    // Whether a sync entry names the track.
    bool names(int32_t track) const { return indexOf(track) < named_.size(); }

    // The list changed so that a track may have another lender.
    void forget() { found_ = false; }
    bool found() const { return found_; }

    // Finds each track's lender in the list as it is; every record in it
    // must have been driven up to the frame they are found for.
    void find(const std::vector<Entry>& list, const std::vector<Listed>& slots)
    {
        found_ = true;
        for (Lender& lender : tracks_)
            lender.carried = false;
        size_t missing = tracks_.size();
        for (size_t i = 0; i < list.size() && missing > 0; ++i)
            for (Lender& lender : tracks_)
                if (!lender.carried && lender.track == list[i].track) {
                    lender.carried = true;
                    lender.scene = slots[list[i].slot];
                    lender.due = list[i].due;
                    --missing;
                }
        for (size_t k = 0; k < lent_.size(); ++k) {
            lent_[k] = {};
            for (const SYNC& entry : script.syncTracks[k])
                if (of(entry.track) != nullptr)
                    lent_[k].include(entry.track);
        }
    }

    // The first frame at which a lender may change or leave the list.
    int64_t firstChange() const
    {
        int64_t first = kNever;
        for (const Lender& lender : tracks_)
            if (lender.carried)
                first = std::min(first, lender.due);
        return first;
    }

    // The lender of `track` as find() found it; null when no scene carries it.
    const Listed* of(int32_t track) const
    {
        const size_t index = indexOf(track);
        if (index == named_.size() || !tracks_[index].carried)
            return nullptr;
        return &tracks_[index].scene;
    }

    // The tracks that the entries of sync track `syncTrack` lend.
    TrackRange lentBy(int32_t syncTrack) const
    {
        if (syncTrack < 0 || static_cast<size_t>(syncTrack) >= lent_.size())
            return {};
        return lent_[static_cast<size_t>(syncTrack)];
    }

private:
    // Where `track` is in named_ (and tracks_); named_'s size when it is not.
    // A step asks at every entry: the track numbers are searched on their own.
    size_t indexOf(int32_t track) const
    {
        size_t index = 0;
        while (index < named_.size() && named_[index] != track)
            ++index;
        return index;
    }

    struct Lender {
        int32_t track;
        bool carried;
        Listed scene;  // as found: the definitions it lends
        int64_t due;   // and when it may change
    };
    std::vector<int32_t> named_;  // the tracks of tracks_, in their order
    std::vector<Lender> tracks_;
    std::vector<TrackRange> lent_;  // by sync track
    bool found_ = false;
};

// The replay's state at the top of one of its turns: all it needs to go on
// from there as a replay from 0 would. A scene's record may lag behind the
// turn: it has been driven up to its due frame, and what it does from there
// depends only on the lenders, which the state keeps as they stand.
struct ReplayState {
    int64_t frame = 0;
    int64_t batchFrame = 0;
    int32_t nextLine = 0;
    std::vector<Entry> list;
    std::vector<Listed> slots;
    std::vector<uint32_t> freeSlots;
    std::optional<size_t> ribbonLine;  // the last ribbon line read
    Lenders lenders;
    size_t gone = 0;        // entries of the list whose scenes have left it
    size_t sweptSize = 0;   // the list's size when those were last taken out

    const Listed& scene(const Entry& e) const { return slots[e.slot]; }
    Listed& scene(const Entry& e) { return slots[e.slot]; }
};

// Puts the whole scenes of `list` into the store's list and the ribbon's
// scene made from the last ribbon line. The lines of a batch are read once.
void makeScenes(const ReplayState& state)
{
    const std::optional<size_t> ribbonLine = state.ribbonLine;
    std::vector<size_t> lines;
    lines.reserve(2 * state.list.size() + 1);
    for (const Entry& e : state.list) {
        lines.push_back(state.scene(e).line);
        lines.push_back(state.scene(e).definitions);
    }
    if (ribbonLine)
        lines.push_back(*ribbonLine);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const std::vector<CScene> records = script.parsedRecords(lines);
    const auto recordOf = [&](size_t line) -> const CScene& {
        return records[static_cast<size_t>(std::lower_bound(lines.begin(), lines.end(), line) - lines.begin())];
    };
    auto& scenes = script.scenes;
    scenes.clear();
    scenes.reserve(state.list.size());
    for (const Entry& e : state.list) {
        const Listed& s = state.scene(e);
        scenes.push_back(wholeScene(s, recordOf(s.line), recordOf(s.definitions)));
    }
    scene1 = CBezier{};
    if (ribbonLine)
        scene1.copy(recordOf(*ribbonLine));
}

// Follows what drawing leaves bound through a replay that hands it the list
// as it is drawn in each stretch of frames in which no scene changes.
class TextureTracker {
public:
    void stretch(const ReplayState& state, int64_t from, int64_t to, int fps)
    {
        const auto& list = state.list;
        const int32_t last = gridTime(to - 1, fps);
        bool numberMoves = false;
        for (auto e = list.rbegin(); e != list.rend(); ++e) {
            const Listed* s = &state.scene(*e);
            if (!runsAt(*s, last))
                continue;
            const CScene whole = wholeScene(*s, record(s->line), record(s->definitions));
            if (const std::optional<uint32_t> texture = textureLeftByScene(whole, last)) {
                left_ = texture;
                return;
            }
            // A layer whose picture number moves may bind in the frames before.
            numberMoves = numberMoves || (whole.sceneKind == 0 && whole.type == 1 && whole.objectHasTo);
        }
        for (int64_t frame = to - 2; numberMoves && frame >= from; --frame) {
            const int32_t now = gridTime(frame, fps);
            for (auto e = list.rbegin(); e != list.rend(); ++e)
                if (const Listed& s = state.scene(*e); runsAt(s, now))
                    if (const std::optional<uint32_t> texture = textureLeftByScene(
                            wholeScene(s, record(s.line), record(s.definitions)), now)) {
                        left_ = texture;
                        return;
                    }
        }
    }

    // What the stretches handed so far leave bound; nothing when none binds.
    std::optional<uint32_t> left() const { return left_; }

private:
    const CScene& record(size_t line)
    {
        const auto known = records_.find(line);
        if (known != records_.end())
            return known->second;
        return records_.emplace(line, script.parsedRecords({line}).front()).first->second;
    }

    std::unordered_map<size_t, CScene> records_;
    std::optional<uint32_t> left_;
};

// The state of the replay before the first frame.
ReplayState startState(int fps)
{
    script.nextLine = 0;
    ReplayState start;
    start.batchFrame = nextBatchFrame(-1, fps);
    return start;
}

// The frame whose pass retires a scene listed in `frame`: an ordinary
// scene's first drive past its end, a sync scene's past its own end, which
// its steps do not move; never for a template.
int64_t leaveFrameOf(const Listed& s, int64_t frame, int fps)
{
    if (s.insync)
        return kNever;
    return std::max(frame, firstFrameAtOrAfter(s.sync ? s.syncEndTime : s.endTime, fps));
}

// Replays the grid scene by scene on records that keep only what decides
// when scenes step and leave; the whole scenes are made once it is over.
// Each record keeps the first frame at which advancing could change it; a
// scene left out of a frame would have been left as it was. While no lender
// changes, each scene steps on its own, so a record is driven through its
// due frames only when something needs it as it stands: a batch whose place
// its track may decide, a change of lenders, the end. Most batches need few:
// whatever steps a sync scene takes, it carries one of the tracks its lenders
// lend, and a record leaves at a frame known when it is listed. A frame in
// which a lender changes is driven as a whole pass would: only the scenes
// due, in list order, each meeting those before it driven and those after
// it not yet.
class SceneReplay {
public:
    // With a tracker, every frame in which a scene is due is driven as a
    // whole pass, and the tracker is handed the list of each stretch of
    // frames between them.
    explicit SceneReplay(int fps, TextureTracker* tracker = nullptr) : fps_(fps), tracker_(tracker) {}

    // Goes on from `from` to the frame `end`; `offer` is handed the state
    // at the top of each turn.
    template <typename Offer>
    ShowProgress run(ReplayState from, int64_t end, Offer offer)
    {
        state_ = std::move(from);
        script.nextLine = state_.nextLine;
        int64_t& frame = state_.frame;
        int64_t& batchFrame = state_.batchFrame;
        bool ended = false;
        if (tracker_)
            settleAll(frame);
        while (frame < end && !ended) {
            state_.nextLine = script.nextLine;
            offer(state_);
            const int32_t now = gridTime(frame, fps_);
            const std::optional<int32_t> batchTime = nextBatchTime();
            if (frame >= batchFrame && batchTime && *batchTime <= now) {
                ended = readBatch(frame);
                batchFrame = nextBatchFrame(frame, fps_);
            }
            batchFrame = std::max(frame + 1, batchFrame);
            if (tracker_) {
                const int64_t next = driveDue(frame, now);
                // The frame that meets "end" is not drawn.
                if (!ended)
                    tracker_->stretch(state_, frame, std::min({next, batchFrame, end}), fps_);
                frame = std::min(next, batchFrame);
                continue;
            }
            findLenders(frame);
            // The frame that meets "end" is the last one played.
            const int64_t last = ended ? frame + 1 : end;
            const int64_t stop = std::min({batchFrame, last, state_.lenders.firstChange()});
            if (stop > frame) {
                frame = stop;
                continue;
            }
            settleAll(frame);
            driveDue(frame, now);
            state_.lenders.forget();
            // What the pass left stands until the records' due frames.
            findLenders(++frame);
        }
        settleAll(frame);
        state_.nextLine = script.nextLine;
        return ended ? ShowProgress::Ended : ShowProgress::GoesOn;
    }

    // The state the run came to, every record driven up to its end.
    const ReplayState& state() const { return state_; }

private:
    // Lists the batch due at `frame` as the parser would, each record
    // scheduled as if last driven in the frame before; true at "end".
    bool readBatch(int64_t frame)
    {
        auto& list = state_.list;
        const size_t listed = list.size();
        // Two words of captures are held without an allocation.
        const TimedBatch batch = script.parseTiming([this, frame](const CScene& record, size_t line) {
            Listed s{record.track,       record.startTime, record.endTime,
                     record.syncEndTime, record.syncTrack, record.syncIndex,
                     record.nextSyncTime, record.sync,     record.insync,
                     static_cast<uint32_t>(line), static_cast<uint32_t>(line), kNever};
            s.leaveFrame = leaveFrameOf(s, frame, fps_);
            if (state_.lenders.names(s.track))
                state_.lenders.forget();
            Entry& e = state_.list.emplace_back(Entry{nextChangeOf(s, frame - 1, fps_), s.track, s.track, place(s)});
            e.floor = floorOf(e);
        });
        if (list.size() > listed) {
            placeBatch(list, listed, settleForBatch(frame, listed));
            sweep(frame);
        }
        if (batch.ribbonLine)
            state_.ribbonLine = batch.ribbonLine;
        return batch.endsShow;
    }

    // A slot for a new record: one that a scene left, or a new one.
    uint32_t place(const Listed& s)
    {
        auto& slots = state_.slots;
        auto& free = state_.freeSlots;
        if (free.empty()) {
            slots.push_back(s);
            return static_cast<uint32_t>(slots.size() - 1);
        }
        const uint32_t slot = free.back();
        free.pop_back();
        slots[slot] = s;
        return slot;
    }

    // Drives the scenes due in `frame`, each lent to by the list as it is
    // then; returns the next frame any is due. Every record must have been
    // driven up to `frame`.
    int64_t driveDue(int64_t frame, int32_t now)
    {
        auto& list = state_.list;
        const auto lendFromList = [this, &list](Listed& scene, int32_t track) {
            const auto lender =
                std::find_if(list.begin(), list.end(), [track](const Entry& e) { return e.track == track; });
            if (lender == list.end())
                return false;
            takeDefinitions(scene, state_.scene(*lender));
            return true;
        };
        int64_t next = kNever;
        for (size_t i = 0; i < list.size();) {
            Entry& e = list[i];
            if (e.due == frame) {
                Listed& s = state_.scene(e);
                if (!driveScene(s, now, lendFromList)) {
                    state_.freeSlots.push_back(e.slot);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                e.track = s.track;
                e.due = nextChangeOf(s, frame, fps_);
            }
            next = std::min(next, e.due);
            ++i;
        }
        return next;
    }

    // Finds the lenders again once they may have changed, for the state the
    // records have in `frame`; the records are driven up to it first, by the
    // lenders they had.
    void findLenders(int64_t frame)
    {
        if (state_.lenders.found())
            return;
        settleAll(frame);
        state_.lenders.find(state_.list, state_.slots);
        for (Entry& e : state_.list)
            e.floor = floorOf(e);
    }

    // Drives a record through its due frames before `frame`, the lenders
    // standing still; it may leave on the way.
    void settle(Entry& e, int64_t frame)
    {
        Listed& s = state_.scene(e);
        const auto lendStill = [this](Listed& scene, int32_t track) {
            const Listed* lender = state_.lenders.of(track);
            if (lender == nullptr)
                return false;
            takeDefinitions(scene, *lender);
            return true;
        };
        for (; e.due < frame; e.due = nextChangeOf(s, e.due, fps_))
            if (!driveScene(s, gridTime(e.due, fps_), lendStill)) {
                leave(e);
                return;
            }
        e.track = s.track;
        e.floor = floorOf(e);
    }

    // Every record driven up to `frame`, and the entries of those that left
    // taken out of the list.
    void settleAll(int64_t frame)
    {
        for (Entry& e : state_.list)
            if (e.due != kGone)
                settle(e, frame);
        takeOutGone();
    }

    // The scene left the list: its entry stays until the next sweep, passed
    // over by every record placed.
    void leave(Entry& e)
    {
        e.due = kGone;
        e.track = kGoneTrack;
        e.floor = kGoneTrack;
        state_.freeSlots.push_back(e.slot);
        ++state_.gone;
    }

    // The tracks that a record lagging behind may carry once driven: its
    // own, or one its lenders lend.
    TrackRange mayCarry(const Entry& e) const
    {
        const Listed& s = state_.scene(e);
        TrackRange range = s.sync ? state_.lenders.lentBy(s.syncTrack) : TrackRange{};
        range.include(e.track);
        return range;
    }

    int32_t floorOf(const Entry& e) const { return mayCarry(e).lowest; }

    // Before the batch listed from `listed` on is placed at `frame`, the
    // entries ahead of its place must compare with its records as driven up
    // to the frame. An entry whose floor is at least the batch's highest
    // track compares alike whatever its steps, and so does one whose scene
    // has left, which is passed over; the walk ends at an entry below the
    // batch's lowest track, before which every record goes. Only the others
    // are driven. Returns how many entries at the front stay above the
    // batch: no record goes among them.
    size_t settleForBatch(int64_t frame, size_t listed)
    {
        auto& list = state_.list;
        TrackRange batch;
        for (size_t i = listed; i < list.size(); ++i)
            batch.include(list[i].track);
        // Most entries stay above the batch, whatever they did or do.
        const auto below = [&batch](const Entry& e) { return e.floor < batch.highest; };
        const auto listedEnd = list.begin() + static_cast<std::ptrdiff_t>(listed);
        const size_t ahead = static_cast<size_t>(std::find_if(list.begin(), listedEnd, below) - list.begin());
        for (size_t i = ahead; i < listed; ++i) {
            Entry& e = list[i];
            if (!below(e))
                continue;
            if (e.due < frame) {
                if (state_.scene(e).leaveFrame < frame) {
                    leave(e);
                    continue;
                }
                if (mayCarry(e).highest < batch.lowest)
                    break;
                settle(e, frame);
            }
            if (e.track < batch.lowest)
                break;
        }
        return ahead;
    }

    // Takes out the entries of scenes that have left by `frame`, once the
    // list has grown by a quarter after the last time: the walks of the
    // batches need not reach them all, but every walk passes them, and in a
    // busy show most of a list grown twofold are scenes that have left.
    void sweep(int64_t frame)
    {
        auto& list = state_.list;
        if (list.size() < state_.sweptSize + state_.sweptSize / 4 + 16) {
            // Every walk passes the entries of the scenes that left.
            if (state_.gone >= kGoneKept)
                takeOutGone();
            return;
        }
        // One pass: the scenes found to have left go with those known to.
        auto& free = state_.freeSlots;
        const auto left = [&](const Entry& e) {
            if (e.due == kGone)
                return true;
            if (e.due >= frame || state_.scene(e).leaveFrame >= frame)
                return false;
            free.push_back(e.slot);
            return true;
        };
        list.erase(std::remove_if(list.begin(), list.end(), left), list.end());
        state_.gone = 0;
        state_.sweptSize = list.size();
    }

    void takeOutGone()
    {
        if (state_.gone == 0)
            return;
        auto& list = state_.list;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.due == kGone; }),
                   list.end());
        state_.gone = 0;
    }

    static constexpr size_t kGoneKept = 8;

    int fps_;
    TextureTracker* tracker_;
    ReplayState state_;
};

// A checkpoint: the replay's state, and what the frames before it leave
// bound once a seek has needed that.
struct Checkpoint {
    ReplayState state;
    std::optional<uint32_t> textureLeft;
};

// What the frames [from.frame, to) leave bound, replayed from `from`;
// nothing when none of them binds a texture.
std::optional<uint32_t> replayedTextureLeft(const ReplayState& from, int64_t to, int fps)
{
    TextureTracker tracker;
    SceneReplay(fps, &tracker).run(from, to, [](const ReplayState&) {});
    return tracker.left();
}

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
                                            [](int64_t f, const Checkpoint& c) { return f < c.state.frame; });
        return after == taken_.begin() ? nullptr : &*(after - 1);
    }

    // Takes one when it lies far enough past the last; a script that was
    // never read as a whole (revision 0) has none, and neither has a replay
    // that a stop request may have cut a batch of short.
    void offer(const ReplayState& state)
    {
        const int64_t spacing = int64_t{kCheckpointSeconds} * fps_;
        if (revision_ == 0 || heldScenes_ > kMaxHeldScenes || stopRequested() ||
            (!taken_.empty() && state.frame < taken_.back().state.frame + spacing))
            return;
        taken_.push_back({state, std::nullopt});
        heldScenes_ += state.list.size();
    }

    // What the frames before `end` leave bound when the last of them binds
    // nothing: the stretches between the checkpoints before it are replayed,
    // last first, until one binds a texture or starts at a checkpoint that
    // knows what is bound there. The checkpoints passed on the way learn it.
    uint32_t textureLeftBefore(int64_t end)
    {
        const auto after = std::lower_bound(taken_.begin(), taken_.end(), end,
                                            [](const Checkpoint& c, int64_t f) { return c.state.frame < f; });
        const auto scanned = static_cast<size_t>(after - taken_.begin());
        size_t k = scanned;
        int64_t to = end;
        std::optional<uint32_t> left;
        while (!left) {
            if (k == 0) {
                left = replayedTextureLeft(startState(fps_), to, fps_).value_or(kNoTextureBound);
                break;
            }
            const Checkpoint& from = taken_[k - 1];
            left = replayedTextureLeft(from.state, to, fps_);
            if (left)
                break;
            --k;
            left = from.textureLeft;
            to = from.state.frame;
        }
        if (!stopRequested())
            for (size_t i = k; i < scanned; ++i)
                taken_[i].textureLeft = left;
        return *left;
    }

private:
    static constexpr int kCheckpointSeconds = 5;
    // About 30 MB of scenes: a show beyond that keeps the checkpoints it has.
    static constexpr size_t kMaxHeldScenes = 30'000'000 / (sizeof(Listed) + sizeof(Entry));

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

// What the frames before `end` leave bound, with the show put at `end`: most
// often the frame before binds a texture itself.
uint32_t textureLeftBefore(int64_t end, int fps)
{
    if (end == 0)
        return kNoTextureBound;
    if (const std::optional<uint32_t> texture = textureLeftByFrame(gridTime(end - 1, fps)))
        return *texture;
    const int32_t nextLine = script.nextLine;
    const uint32_t left = checkpoints().textureLeftBefore(end);
    script.nextLine = nextLine;
    return left;
}

}  // namespace

void rewindShow()
{
    script.scenes.clear();
    script.nextLine = 0;
    // A ribbon line read later must not lend its definitions before its time.
    scene1 = CBezier{};
}

ShowProgress seekShow(int32_t time, int fps)
{
    rewindShow();
    // The frames before `end` are those with a time before `time`.
    const int64_t end = firstFrameAtOrAfter(time, fps);
    Checkpoints& kept = checkpoints();
    const Checkpoint* from = kept.atOrBefore(end, fps);
    SceneReplay replay(fps);
    const ShowProgress progress =
        replay.run(from ? from->state : startState(fps), end, [&kept](const ReplayState& s) { kept.offer(s); });
    makeScenes(replay.state());
    if (progress == ShowProgress::GoesOn && !stopRequested())
        bindTextureLeft(textureLeftBefore(end, fps));
    return progress;
}
