#include "dev/devmode.h"

#include "gpu/assetrefresh.h"
#include "dev/caption.h"
#include "dev/devclock.h"
#include "dev/devkeys.h"
#include "dev/devshot.h"
#include "dev/loopsection.h"
#include "dev/devstrip.h"
#include "dev/showreload.h"
#include "platform/showwatch.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "base/stopsignal.h"
#include "platform/timer.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/inspect.h"
#include "timeline/seek.h"
#include "script/showmap.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int32_t kShortSeekMs = 1000;
constexpr int32_t kLongSeekMs = 10000;
// A paused show only waits for keys and files; no need to spin.
constexpr uint32_t kPausedWaitMs = 10;

class DevSession {
public:
    explicit DevSession(int32_t startMs);
    void run();

private:
    void turn();
    void drawFrame(int32_t now, const std::function<void()>& showDrawn = nullptr);
    void reachEnd(int32_t now);
    void handleEvents();
    void apply(DevCommand command);
    void seekTo(int32_t time);
    int32_t putShowAt(int32_t time);
    void setPaused(bool paused);
    void stepFrames(int64_t frames);
    void takeShot();
    void inspect();
    void toggleStrip();
    bool handleMouse(const SDL_Event& event);
    void pointAt(int x, int y);
    void stopClock();
    bool beforeEnd(int32_t time) const;
    void reload();
    void redraw();
    void showMoved();
    int32_t now() const { return clock_.now(SDL_GetTicks()); }
    CaptionState captionState() const;

    DevClock clock_;
    LoopSection loop_;
    ShowWatch watch_;
    ShowStamps stamps_;
    CaptionWriter caption_;
    std::string showName_ = std::filesystem::current_path().filename().string();
    int32_t shownTime_ = 0;   // the time of the frame on screen
    bool frameDue_ = true;    // the show has moved without the frame being drawn
    bool captionDue_ = true;  // the caption is to be written with the next frame
    TimelineStrip strip_;
    bool dragging_ = false;   // the left button went down on the strip and is held
    std::string pointed_;     // the scene under the pointer on the strip
    bool quit_ = false;       // Escape, a close request or a stop signal
    std::optional<int> brokenScriptLine_;  // since a reload found the script broken; 0 for no one line
};

DevSession::DevSession(int32_t startMs)
{
    // Holding Left or Right scrubs through the show.
    SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
    if (einit.screen)
        strip_.setWindow(einit.screen->w, einit.screen->h);
    strip_.setMap(mapShow(script));
    const int32_t start = putShowAt(startMs);
    sound.seek(start);
    sound.play();
    clock_.start(start, SDL_GetTicks());
}

void DevSession::run()
{
    while (!quit_)
        turn();
}

// One turn of the loop: the frame (none while paused, unless the show moved),
// the events, the files, the caption.
void DevSession::turn()
{
    const uint32_t ticks = SDL_GetTicks();
    if (const std::optional<int32_t> heard = sound.playedMs())
        clock_.follow(*heard, ticks);
    int32_t time = clock_.now(ticks);
    if (loop_.left(time)) {
        seekTo(loop_.start);
        time = loop_.start;
    }
    if (!clock_.paused() || frameDue_)
        drawFrame(time);
    else
        SDL_Delay(kPausedWaitMs);
    SDL_Delay(1);
    handleEvents();
    if (watch_.changed(SDL_GetTicks()))
        reload();
    // A paused frame is drawn, and captioned, in the turn that moved it.
    if (clock_.paused() && frameDue_ && !quit_)
        drawFrame(now());
    caption_.update([this] { return captionState(); }, SDL_GetTicks());
}

// The frame that meets "end" is not drawn, so the one before it stays.
// `showDrawn` sees the show's frame before the strip goes over it.
void DevSession::drawFrame(int32_t time, const std::function<void()>& showDrawn)
{
    frameDue_ = false;
    timer.now = time;
    const TimelineStrip::Marks marks{time, loop_.looping() && loop_.end.has_value(), loop_.start,
                                     loop_.end.value_or(0)};
    const auto over = [&] {
        if (showDrawn)
            showDrawn();
        if (strip_.shown())
            strip_.draw(marks);
    };
    const ShowProgress progress =
        showDrawn || strip_.shown() ? effect.DrawGLScene(time, over) : effect.DrawGLScene(time);
    if (progress == ShowProgress::Ended) {
        reachEnd(time);
        return;
    }
    shownTime_ = time;
    caption_.frameShown();
    if (captionDue_) {
        captionDue_ = false;
        caption_.writeNow(captionState(), SDL_GetTicks());
    }
}

void DevSession::reachEnd(int32_t time)
{
    if (loop_.looping() && loop_.start < time) {
        seekTo(loop_.start);
        return;
    }
    setPaused(true);
}

// Every pending event at once: the author's keys must not queue up.
void DevSession::handleEvents()
{
    if (stopRequested())
        quit_ = true;
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event))
        if (!handleMouse(event))
            apply(devCommandOf(event));
}

void DevSession::apply(DevCommand command)
{
    switch (command) {
    case DevCommand::None:
        break;
    case DevCommand::Quit:
        quit_ = true;
        break;
    case DevCommand::TogglePause:
        setPaused(!clock_.paused());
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
        loop_.start = now();
        break;
    case DevCommand::SetLoopEnd:
        loop_.end = now();
        break;
    case DevCommand::ToggleLoop:
        loop_.enabled = !loop_.enabled;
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
    case DevCommand::Redraw:
        redraw();
        break;
    }
}

void DevSession::seekTo(int32_t time)
{
    sound.seek(putShowAt(time));
}

// The show as playing from 0 would have it at that time, not before 0 and not
// past its end, whose frame is never drawn; the frame there is drawn next.
// A paused show stands on a frame of the seek grid, so that the frame it
// holds is the one a capture from that time writes. Returns the time it was
// put at.
int32_t DevSession::putShowAt(int32_t time)
{
    time = std::max(time, 0);
    if (const std::optional<int32_t> end = script.endTime(); end && *end > 0)
        time = std::min(time, *end - 1);
    if (clock_.paused())
        time = gridTime(lastFrameAtOrBefore(time, kSeekGridFps), kSeekGridFps);
    seekShow(time);
    clock_.set(time, SDL_GetTicks());
    showMoved();
    return time;
}

// Paused on the frame on screen, or on the time just sought, whose frame is
// still to be drawn: on the grid frame at or before it.
void DevSession::setPaused(bool paused)
{
    if (paused) {
        const int32_t time = frameDue_ ? now() : shownTime_;
        stopClock();
        seekTo(time);
        return;
    }
    clock_.resume(SDL_GetTicks());
    sound.setPaused(false);
    captionDue_ = true;
}

void DevSession::stopClock()
{
    clock_.pause(SDL_GetTicks());
    sound.setPaused(true);
}

// Frames of the grid back or forward from the frame on screen, paused.
void DevSession::stepFrames(int64_t frames)
{
    const bool onGridFrame = clock_.paused() && !frameDue_;
    const int32_t from = frameDue_ ? now() : shownTime_;
    const int64_t frame = std::max<int64_t>(lastFrameAtOrBefore(from, kSeekGridFps) + frames, 0);
    const int32_t time = gridTime(frame, kSeekGridFps);
    if (!clock_.paused())
        stopClock();
    // The frame after a paused one is the one playing on draws next: the
    // show is already in its state, and no seek is needed.
    if (onGridFrame && frames == 1 && beforeEnd(time)) {
        clock_.set(time, SDL_GetTicks());
        sound.seek(time);
        showMoved();
        return;
    }
    seekTo(time);
}

// The grid frame at or before the one on screen, drawn afresh from a seek:
// a shot is the frame a capture writes at its time, so it is read before the
// strip goes over it, and a frame shown a while ago need not be in the
// buffer any more. A playing show goes on from there.
void DevSession::takeShot()
{
    const bool playing = !clock_.paused();
    setPaused(true);
    std::vector<uint8_t> frame;
    drawFrame(now(), [&] { frame = readDrawnFrame(); });
    if (!frame.empty())
        writeShot(shownTime_, frame);
    if (playing)
        setPaused(false);
}

// The scenes of the frame on screen; a frame still due is drawn first.
void DevSession::inspect()
{
    if (frameDue_)
        drawFrame(now());
    std::fputs(describeAliveScenes(shownTime_).c_str(), stdout);
    std::fflush(stdout);
}

// A paused frame is drawn again with the strip or without it.
void DevSession::toggleStrip()
{
    strip_.toggle();
    dragging_ = false;
    pointed_.clear();
    redraw();
}

// Clicks and drags on the strip seek as the keys do, the wheel zooms its time
// axis about the pointer, and the scene under the pointer goes in the
// caption. False for an event that is no business of the strip's.
bool DevSession::handleMouse(const SDL_Event& event)
{
    if (!strip_.shown())
        return false;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        const SDL_MouseButtonEvent& button = event.button;
        if (!strip_.contains(button.x, button.y))
            return true;
        if (button.button == SDL_BUTTON_LEFT) {
            dragging_ = true;
            seekTo(strip_.timeAt(button.x));
        } else if (button.button == SDL_BUTTON_WHEELUP || button.button == SDL_BUTTON_WHEELDOWN) {
            strip_.zoom(button.x, button.button == SDL_BUTTON_WHEELUP ? 0.8 : 1.25);
            redraw();
        }
        return true;
    }
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            dragging_ = false;
        return true;
    case SDL_MOUSEMOTION:
        if (dragging_)
            seekTo(strip_.timeAt(event.motion.x));
        pointAt(event.motion.x, event.motion.y);
        return true;
    default:
        return false;
    }
}

void DevSession::pointAt(int x, int y)
{
    const SceneBar* bar = strip_.barAt(x, y);
    pointed_ = bar ? "line " + std::to_string(bar->line) + " " + bar->object : "";
}

bool DevSession::beforeEnd(int32_t time) const
{
    const std::optional<int32_t> end = script.endTime();
    return !end || time < *end;
}

void DevSession::reload()
{
    // Music that comes with the reload starts at the show's time; without it
    // the clock, which follows the music heard, would wait for it to catch up.
    if (!sound.playedMs())
        sound.seek(now());
    const ReloadOutcome outcome = reloadShow(stamps_, now());
    brokenScriptLine_.reset();
    if (outcome.scriptFailure)
        brokenScriptLine_ = outcome.scriptFailure->line;
    if (outcome.showChanged) {
        strip_.setMap(mapShow(script));
        putShowAt(now());
    }
}

// The show is at another time than the frame on screen, whose caption goes
// with the frame drawn there.
void DevSession::showMoved()
{
    frameDue_ = true;
    captionDue_ = true;
}

// A running show draws its next frame anyway. A paused one draws the frame
// on screen again from the state a seek gives, so that a frame drawn twice
// is the same frame.
void DevSession::redraw()
{
    if (clock_.paused() && !frameDue_)
        putShowAt(shownTime_);
}

CaptionState DevSession::captionState() const
{
    CaptionState state;
    state.show = showName_;
    state.timeMs = shownTime_;
    state.musicRow = sound.moduleRowAt(state.timeMs);
    state.paused = clock_.paused();
    state.loop = loop_;
    state.pointed = pointed_;
    state.brokenScriptLine = brokenScriptLine_;
    return state;
}

}  // namespace

void playDevShow(int32_t startMs)
{
    DevSession session(startMs);
    session.run();
}
