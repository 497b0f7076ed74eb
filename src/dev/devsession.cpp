#include "dev/devsession.h"

#include "base/showtime.h"
#include "dev/sessionstep.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

constexpr int32_t kShortSeekMs = 1000;
constexpr int32_t kLongSeekMs = 10000;
// A paused show only waits for keys and files; no need to spin.
constexpr uint32_t kPausedWaitMs = 10;
constexpr uint32_t kTurnWaitMs = 1;
// As a desktop repeats a held key.
constexpr uint32_t kRepeatDelayMs = 500;
constexpr uint32_t kRepeatIntervalMs = 30;

}  // namespace

void Step::begin(int32_t startMs)
{
    const int32_t start = putShowAt(startMs);
    act(dev::SeekMusic{start});
    act(dev::PlayMusic{});
    s_.clock.start(start, ticks_);
}

// One turn: the clock follows the music heard, the loop section is kept,
// and the frame is drawn (none while paused, unless the show moved).
void Step::on(const dev::TurnBegins& turn)
{
    s_.musicHeard = turn.heardMs.has_value();
    if (turn.heardMs)
        s_.clock.follow(*turn.heardMs, ticks_);
    int32_t time = now();
    if (s_.loop.left(time)) {
        seekTo(s_.loop.start);
        time = s_.loop.start;
    }
    if (!s_.clock.paused() || s_.frameDue)
        drawFrame(time);
    else
        act(dev::Wait{kPausedWaitMs});
    act(dev::Wait{kTurnWaitMs});
}

// A paused frame is drawn, and captioned, in the turn that moved it.
void Step::on(const dev::TurnEnds&)
{
    repeatHeldKey();
    if (std::exchange(s_.redrawDue, false))
        redraw();
    if (s_.clock.paused() && s_.frameDue && !s_.quit)
        drawFrame(now());
    caption(s_.caption.update([this] { return captionState(); }, ticks_));
}

void Step::on(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        key(event);
        break;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
    case InputEvent::Kind::Motion:
    case InputEvent::Kind::Wheel:
        mouse(event);
        break;
    case InputEvent::Kind::Resize:
        s_.strip.setWindow(event.width, event.height);
        redraw();
        break;
    case InputEvent::Kind::Expose:
        redraw();
        break;
    case InputEvent::Kind::FocusLost:
        s_.held.reset();
        break;
    case InputEvent::Kind::Quit:
        s_.quit = true;
        break;
    }
}

void Step::key(const InputEvent& event)
{
    if (event.kind == InputEvent::Kind::KeyUp) {
        if (s_.held && s_.held->key == event.key)
            s_.held.reset();
        return;
    }
    const DevCommand command = devCommandOf(event.key, event.modifiers, s_.selected.has_value());
    s_.held.reset();
    if (repeats(command))
        s_.held = DevSession::HeldKey{event.key, command, ticks_, ticks_};
    apply(command, event.modifiers);
}

// Escape lets go of a drag, then of the selection, then ends dev mode.
void Step::escape()
{
    if (s_.barDrag) {
        s_.barDrag.reset();
    } else if (s_.selected) {
        s_.selected.reset();
    } else {
        s_.quit = true;
        return;
    }
    s_.redrawDue = true;
}

// A key held past the delay does its work again at each interval, once a
// turn at most: a slow frame does not queue up seeks.
void Step::repeatHeldKey()
{
    if (!s_.held || ticks_ - s_.held->downAt < kRepeatDelayMs || ticks_ - s_.held->lastAt < kRepeatIntervalMs)
        return;
    s_.held->lastAt = ticks_;
    apply(s_.held->command);
}

void Step::apply(DevCommand command, Modifiers modifiers)
{
    switch (command) {
    case DevCommand::None:
        break;
    case DevCommand::Quit:
        escape();
        break;
    case DevCommand::TogglePause:
        setPaused(!s_.clock.paused());
        break;
    case DevCommand::SeekBack:
        seekTo(now() - kShortSeekMs);
        break;
    case DevCommand::SeekForward:
        seekTo(now() + kShortSeekMs);
        break;
    case DevCommand::SeekBackLong:
        seekTo(now() - kLongSeekMs);
        break;
    case DevCommand::SeekForwardLong:
        seekTo(now() + kLongSeekMs);
        break;
    case DevCommand::Rewind:
        seekTo(0);
        break;
    case DevCommand::StepBack:
        stepFrames(-1);
        break;
    case DevCommand::StepForward:
        stepFrames(1);
        break;
    case DevCommand::SetLoopStart:
        s_.loop.start = now();
        break;
    case DevCommand::SetLoopEnd:
        s_.loop.end = now();
        break;
    case DevCommand::ToggleLoop:
        s_.loop.enabled = !s_.loop.enabled;
        break;
    case DevCommand::Inspect:
        inspect();
        break;
    case DevCommand::ToggleStrip:
        toggleStrip();
        break;
    case DevCommand::Shot:
        takeShot();
        break;
    case DevCommand::Reload:
        reload();
        break;
    case DevCommand::StartEarlier:
        nudge(BarEdge::Start, -1, modifiers.shift);
        break;
    case DevCommand::StartLater:
        nudge(BarEdge::Start, 1, modifiers.shift);
        break;
    case DevCommand::Shorter:
        nudge(BarEdge::End, -1, modifiers.shift);
        break;
    case DevCommand::Longer:
        nudge(BarEdge::End, 1, modifiers.shift);
        break;
    case DevCommand::Undo:
        act(dev::UndoEdit{now()});
        break;
    case DevCommand::Redo:
        act(dev::RedoEdit{now()});
        break;
    case DevCommand::OfferScript:
        act(dev::OfferScript{});
        break;
    }
}

// The frame that meets "end" is not drawn, so the one before it stays.
void Step::drawFrame(int32_t time, bool keepForShot)
{
    s_.frameDue = false;
    s_.redrawDue = false;
    act(dev::DrawFrame{time, stripMarks(time), keepForShot});
}

void Step::on(const dev::FrameDrawn& drawn)
{
    if (drawn.ended) {
        reachEnd(drawn.time);
    } else {
        s_.shownTime = drawn.time;
        s_.caption.frameShown();
        if (s_.captionDue) {
            s_.captionDue = false;
            caption(s_.caption.writeNow(captionState(), ticks_));
        }
    }
    afterDrawing(!drawn.ended);
}

// A shot asked for is written, and the show goes on if it played; scenes
// asked for are printed, from the frame on screen.
void Step::afterDrawing(bool drawn)
{
    if (s_.shotDue) {
        s_.shotDue = false;
        if (drawn)
            act(dev::WriteShot{s_.shownTime});
        if (std::exchange(s_.resumeAfterShot, false))
            setPaused(false);
    }
    if (std::exchange(s_.printDue, false))
        act(dev::PrintScenes{s_.shownTime});
}

// Paused on the last frame of the grid before "end", whichever frame was on
// screen before it: a show started at its end has shown none.
void Step::reachEnd(int32_t time)
{
    if (s_.loop.looping() && s_.loop.start < time) {
        seekTo(s_.loop.start);
        return;
    }
    stopClock();
    seekTo(time - 1);
}

void Step::seekTo(int32_t time)
{
    act(dev::SeekMusic{putShowAt(time)});
}

// The show as playing from 0 would have it at that time, not before 0 and not
// past its end, whose frame is never drawn; the frame there is drawn next.
// A paused show stands on a frame of the seek grid, so that the frame it
// holds is the one a capture from that time writes. Returns the time it was
// put at. The clock is set again when the show is there, so that the
// replay's own time does not count as show time.
int32_t Step::putShowAt(int32_t time)
{
    time = std::max(time, 0);
    if (s_.show.end && *s_.show.end > 0)
        time = std::min(time, *s_.show.end - 1);
    if (s_.clock.paused())
        time = gridTime(lastFrameAtOrBefore(time, kSeekGridFps), kSeekGridFps);
    act(dev::PutShow{time});
    s_.clock.set(time, ticks_);
    showMoved();
    return time;
}

// Paused on the frame on screen, or on the time just sought, whose frame is
// still to be drawn: on the grid frame at or before it.
void Step::setPaused(bool paused)
{
    if (paused) {
        const int32_t time = s_.frameDue ? now() : s_.shownTime;
        stopClock();
        seekTo(time);
        return;
    }
    s_.clock.resume(ticks_);
    act(dev::PauseMusic{false});
    s_.captionDue = true;
}

void Step::stopClock()
{
    s_.clock.pause(ticks_);
    act(dev::PauseMusic{true});
}

// Frames of the grid back or forward from the frame on screen, paused.
void Step::stepFrames(int64_t frames)
{
    const bool onGridFrame = s_.clock.paused() && !s_.frameDue;
    const int32_t from = s_.frameDue ? now() : s_.shownTime;
    const int64_t frame = std::max<int64_t>(lastFrameAtOrBefore(from, kSeekGridFps) + frames, 0);
    const int32_t time = gridTime(frame, kSeekGridFps);
    if (!s_.clock.paused())
        stopClock();
    // The frame after a paused one is the one playing on draws next: the
    // show is already in its state, and no seek is needed.
    if (onGridFrame && frames == 1 && beforeEnd(time)) {
        s_.clock.set(time, ticks_);
        act(dev::SeekMusic{time});
        showMoved();
        return;
    }
    seekTo(time);
}

// The grid frame at or before the one on screen, drawn afresh from a seek:
// a shot is the frame a capture writes at its time, so it is read before the
// strip goes over it, and a frame shown a while ago need not be in the
// buffer any more. A playing show goes on from there.
void Step::takeShot()
{
    s_.resumeAfterShot = !s_.clock.paused();
    setPaused(true);
    s_.shotDue = true;
    drawFrame(now(), true);
}

// The scenes of the frame on screen; a frame still due is drawn first.
void Step::inspect()
{
    if (!s_.frameDue) {
        act(dev::PrintScenes{s_.shownTime});
        return;
    }
    s_.printDue = true;
    drawFrame(now());
}

// Music that comes with the reload starts at the show's time; without it
// the clock, which follows the music heard, would wait for it to catch up.
void Step::reload()
{
    if (!s_.musicHeard)
        act(dev::SeekMusic{now()});
    act(dev::Reload{now()});
}

// A drag under way was of the show as it was.
void Step::on(const dev::Reloaded& reloaded)
{
    s_.brokenScriptLine = reloaded.brokenLine;
    if (!reloaded.showChanged)
        return;
    s_.barDrag.reset();
    s_.show.end = reloaded.end;
    s_.strip.setMap(reloaded.map);
    keepSelection();
    putShowAt(now());
}

// The show reloads at its time after an edit, as after an editor's save;
// the scene edited stays selected where its line now is.
void Step::on(const dev::ScriptWritten& written)
{
    s_.barDrag.reset();
    s_.redrawDue = true;
    if (written.reloaded)
        on(*written.reloaded);
    if (written.line && s_.strip.barOfLine(*written.line))
        s_.selected = written.line;
}

// The show is at another time than the frame on screen, whose caption goes
// with the frame drawn there.
void Step::showMoved()
{
    s_.frameDue = true;
    s_.captionDue = true;
}

// A running show draws its next frame anyway. A paused one draws the frame
// on screen again from the state a seek gives, so that a frame drawn twice
// is the same frame.
void Step::redraw()
{
    if (s_.clock.paused() && !s_.frameDue)
        putShowAt(s_.shownTime);
}

void Step::caption(std::optional<std::string> text)
{
    if (text)
        act(dev::SetCaption{std::move(*text)});
}

CaptionState Step::captionState() const
{
    CaptionState state;
    state.show = s_.show.name;
    state.timeMs = s_.shownTime;
    if (s_.show.rowAt)
        state.musicRow = s_.show.rowAt(state.timeMs);
    state.paused = s_.clock.paused();
    state.loop = s_.loop;
    state.pointed = s_.pointed;
    state.selected = selectionText();
    state.brokenScriptLine = s_.brokenScriptLine;
    return state;
}

DevOutcome startDevSession(DevStart start, uint32_t ticks)
{
    DevSession session;
    session.strip.setWindow(start.windowWidth, start.windowHeight);
    session.strip.setMap(std::move(start.map));
    session.show = std::move(start.show);
    Step step(session, ticks);
    step.begin(start.startMs);
    std::vector<DevAction> actions = step.actions();
    return {std::move(session), std::move(actions)};
}

DevOutcome stepDevSession(DevSession session, const DevEvent& event, uint32_t ticks)
{
    Step step(session, ticks);
    step.take(event);
    std::vector<DevAction> actions = step.actions();
    return {std::move(session), std::move(actions)};
}

void DevRunner::start(DevStart start)
{
    perform(startDevSession(std::move(start), ticks()));
}

void DevRunner::feed(const DevEvent& event)
{
    perform(stepDevSession(std::move(session_), event, ticks()));
}

void DevRunner::perform(DevOutcome outcome)
{
    session_ = std::move(outcome.session);
    for (const DevAction& action : outcome.actions)
        if (std::optional<DevEvent> answer = carryOut(action))
            feed(*answer);
}
