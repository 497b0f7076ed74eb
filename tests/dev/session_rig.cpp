/*
 * Stands in for everything around a dev session, so that tests can run one without a window, music
 * or a real clock. A test sets the time and feeds events through at(); what the session asks for
 * arrives in carryOut(), which notes it in a log as words and answers some actions with an event.
 * at() hands that log over and empties it, so each expectation covers one call alone. The free
 * functions at the end build the events to feed.
 */
#include "session_rig.h"

#include <regex>
#include <type_traits>
#include <utility>

namespace {

// The frame rate depends on how the turns fell: "demo | 1.000 s | 59.9 fps
// | paused" is noted as "demo | 1.000 s | paused".
std::string withoutFrameRate(const std::string& caption)
{
    // The separator before the rate goes with it, so the neighbouring parts stay one bar apart; a
    // caption without a rate comes back unchanged.
    return std::regex_replace(caption, std::regex(" \\| [0-9.]+ fps"), "");
}

// " sel 4 preview 4 2983-8983" for what the strip shows of the scenes edited.
std::string stripText(const TimelineStrip::Marks& marks)
{
    // Each part brings its own leading space, so the text can follow "+strip" directly and is
    // empty with nothing selected or previewed.
    std::string text;
    if (marks.selectedLine)
        text += " sel " + std::to_string(*marks.selectedLine);
    if (marks.preview)
        text += " preview " + std::to_string(marks.preview->line) + " " + std::to_string(marks.preview->start) + "-" +
                std::to_string(marks.preview->end);
    return text;
}

}  // namespace

// The bars leave gaps before, between and after them, so tests can point at a scene or at none:
// 5000 lies in a.jpg, 10000 in neither.
ShowMap twentySecondShow()
{
    ShowMap map;
    map.bars.push_back({2000, 8000, 1, 4, BarKind::Picture, "a.jpg", {}});
    map.bars.push_back({12000, 16000, 1, 5, BarKind::Picture, "b.jpg", {}});
    map.batches = {2000, 12000};
    map.length = 20000;
    return map;
}

SessionRig::SessionRig(Options options) : options_(std::move(options))
{
    DevStart begin;
    begin.show.name = "demo";
    begin.show.end = options_.end;
    begin.show.rowAt = options_.rowAt;
    begin.map = options_.map;
    begin.startMs = options_.startMs;
    start(std::move(begin));
    // What starting logged is set aside here, or it would turn up in the result of the first at().
    started_ = std::exchange(log_, "");
}

std::string SessionRig::at(uint32_t ms, const std::vector<DevEvent>& events)
{
    ticks_ = ms;
    for (const DevEvent& event : events)
        feed(event);
    return std::exchange(log_, "");
}

// Turns come every frameMs after the current tick, and a last one exactly at ms, however short
// that step: from 0 to 333 by 16 they fall at 16 to 320, then 333. frameMs must be above 0 for the
// loop to end. The log of these turns is dropped; only the frame times come back.
std::vector<int32_t> SessionRig::playUntil(uint32_t ms, uint32_t frameMs)
{
    framesDrawn_.clear();
    for (uint32_t tick = ticks_ + frameMs; tick < ms; tick += frameMs)
        at(tick, turn());
    at(ms, turn());
    return std::exchange(framesDrawn_, {});
}

dev::ScriptWritten SessionRig::written(std::optional<int> line)
{
    dev::ScriptWritten answer = nextWritten.value_or(dev::ScriptWritten{line, std::nullopt});
    // A prepared answer serves once; later edits get the plain one again.
    nextWritten.reset();
    return answer;
}

void SessionRig::note(const std::string& what)
{
    log_ += (log_.empty() ? "" : ", ") + what;
}

std::optional<DevEvent> SessionRig::carryOut(const DevAction& action)
{
    if (const auto* frame = std::get_if<dev::DrawFrame>(&action))
        framesDrawn_.push_back(frame->time);
    return std::visit(
        [this](const auto& a) -> std::optional<DevEvent> {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, dev::PutShow>) {
                note("put " + std::to_string(a.time));
                // A seek uses up time: with a cost of 300, one at 5004 leaves the tick at 5304.
                ticks_ += putCost;
                return dev::ShowPut{a.time};
            } else if constexpr (std::is_same_v<A, dev::SeekMusic>) {
                note("music at " + std::to_string(a.time));
            } else if constexpr (std::is_same_v<A, dev::PauseMusic>) {
                note(a.paused ? "music paused" : "music on");
            } else if constexpr (std::is_same_v<A, dev::PlayMusic>) {
                note("music plays");
            } else if constexpr (std::is_same_v<A, dev::DrawFrame>) {
                note("frame " + std::to_string(a.time) + (a.strip ? " +strip" + stripText(*a.strip) : "") +
                     (a.keepForShot ? " kept" : ""));
                return dev::FrameDrawn{a.time, options_.end && a.time >= *options_.end};
            } else if constexpr (std::is_same_v<A, dev::WriteShot>) {
                note("shot " + std::to_string(a.time));
            } else if constexpr (std::is_same_v<A, dev::PrintScenes>) {
                note("scenes at " + std::to_string(a.time));
            } else if constexpr (std::is_same_v<A, dev::Reload>) {
                note("reload at " + std::to_string(a.time));
                // Unlike nextWritten this is kept, so further reloads get the same answer until
                // the test replaces it.
                return nextReload;
            } else if constexpr (std::is_same_v<A, dev::SetCaption>) {
                // Kept even when captions are not logged, so a test can still ask for the latest
                // one.
                caption_ = withoutFrameRate(a.text);
                if (options_.captions)
                    note("caption '" + caption_ + "'");
            } else if constexpr (std::is_same_v<A, dev::EditScene>) {
                note("edit line " + std::to_string(a.line) + (a.edge == BarEdge::Start ? " start " : " end ") +
                     std::to_string(a.ms) + " at " + std::to_string(a.time));
                return written(a.line);
            } else if constexpr (std::is_same_v<A, dev::UndoEdit>) {
                note("undo at " + std::to_string(a.time));
                return written(std::nullopt);
            } else if constexpr (std::is_same_v<A, dev::RedoEdit>) {
                note("redo at " + std::to_string(a.time));
                return written(std::nullopt);
            } else if constexpr (std::is_same_v<A, dev::OfferScript>) {
                note("offer script");
            } else if constexpr (std::is_same_v<A, dev::Wait>) {
                if (options_.waits)
                    note("wait " + std::to_string(a.ms));
            }
            // Actions without an answer end here, as would a type with no branch above, which
            // leaves no note.
            return std::nullopt;
        },
        action);
}

std::vector<DevEvent> turn(std::optional<int32_t> heardMs)
{
    return {dev::TurnBegins{heardMs}, dev::TurnEnds{}};
}

DevEvent keyDown(Key key, Modifiers modifiers)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyDown;
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

DevEvent keyUp(Key key)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyUp;
    event.key = key;
    return event;
}

// Press and release share one tick, so the key is never held; a test of repeats sends keyDown and
// keyUp apart.
std::vector<DevEvent> key(Key key, Modifiers modifiers)
{
    return {keyDown(key, modifiers), keyUp(key)};
}

namespace {

InputEvent pointerAt(InputEvent::Kind kind, int x, int y, Modifiers modifiers = {})
{
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    return event;
}

}  // namespace

DevEvent button(bool down, int x, int y, Modifiers modifiers)
{
    return pointerAt(down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, x, y, modifiers);
}

DevEvent motion(int x, int y, Modifiers modifiers)
{
    return pointerAt(InputEvent::Kind::Motion, x, y, modifiers);
}

std::vector<DevEvent> click(int x, int y, Modifiers modifiers)
{
    return {button(true, x, y, modifiers), button(false, x, y, modifiers)};
}

DevEvent wheel(int x, int y, int steps)
{
    InputEvent event = pointerAt(InputEvent::Kind::Wheel, x, y);
    event.steps = steps;
    return event;
}

DevEvent windowEvent(InputEvent::Kind kind)
{
    InputEvent event;
    event.kind = kind;
    return event;
}
