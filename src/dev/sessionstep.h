// One event's work on a dev session, shared by the files that do it: the
// session changes, and what it does to the world is written down as
// actions. Private to the dev floor's session.
#pragma once

#include "dev/devsession.h"

#include <optional>
#include <string>
#include <vector>

class Step {
public:
    Step(DevSession& session, uint32_t ticks) : s_(session), ticks_(ticks) {}

    void take(const DevEvent& event)
    {
        std::visit([this](const auto& e) { on(e); }, event);
    }
    void begin(int32_t startMs);
    std::vector<DevAction> actions() { return std::move(actions_); }

private:
    void on(const InputEvent& event);
    void on(const dev::TurnBegins& turn);
    void on(const dev::TurnEnds&);
    void on(const dev::ShowPut& put) { s_.clock.set(put.time, ticks_); }
    void on(const dev::FrameDrawn& drawn);
    void on(const dev::FilesChanged&) { reload(); }
    void on(const dev::Reloaded& reloaded);
    void on(const dev::ScriptWritten& written);

    // devsession.cpp: the clock, the keys, the frames, reloads, the caption.
    void key(const InputEvent& event);
    void apply(DevCommand command, Modifiers modifiers = {});
    void repeatHeldKey();
    void escape();
    void drawFrame(int32_t time, bool keepForShot = false);
    void afterDrawing(bool drawn);
    void reachEnd(int32_t time);
    void seekTo(int32_t time);
    int32_t putShowAt(int32_t time);
    void setPaused(bool paused);
    void stopClock();
    void stepFrames(int64_t frames);
    void takeShot();
    void inspect();
    void reload();
    void redraw();
    void showMoved();
    bool beforeEnd(int32_t time) const { return !s_.show.end || time < *s_.show.end; }
    void caption(std::optional<std::string> text);
    CaptionState captionState() const;
    int32_t now() const { return s_.clock.now(ticks_); }
    void act(DevAction action) { actions_.push_back(std::move(action)); }

    // stripgestures.cpp: the mouse on the strip, and the selected scene's edits.
    void toggleStrip();
    void mouse(const InputEvent& event);
    void press(const InputEvent& event);
    void dragTo(const InputEvent& event);
    void letGo();
    void pointAt(int x, int y);
    void nudge(BarEdge edge, int direction, bool toPoints);
    void keepSelection();
    SnapFacts snapFacts(int line) const;
    std::string selectionText() const;
    std::optional<TimelineStrip::Marks> stripMarks(int32_t time) const;

    DevSession& s_;
    const uint32_t ticks_;
    std::vector<DevAction> actions_;
};
