// A dev session driven by events handed in at given ticks, with a world that
// answers at once and notes what it was asked to do as text: "put 1000",
// "frame 1000 +strip", "music paused".
#pragma once

#include "dev/devsession.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Pictures on track 1 from 2 s to 8 s (line 4) and 12 s to 16 s (line 5),
// 20 s long: the strip at 640x480 shows 21 s across, 32.8125 ms a pixel.
ShowMap twentySecondShow();

// The strip's top row of bars, and a height inside the strip above the bars.
constexpr int kBarY = 470;
constexpr int kAxisY = 440;

class SessionRig : public DevRunner {
public:
    struct Options {
        ShowMap map = twentySecondShow();
        std::optional<int32_t> end;
        int32_t startMs = 0;
        bool captions = false;  // notes the captions set
        bool waits = false;     // notes the waits
        std::function<std::optional<ModuleRow>(int32_t)> rowAt;
    };
    explicit SessionRig(Options options);
    SessionRig() : SessionRig(Options{}) {}

    // Hands the events in at `ms` and returns what they made the world do,
    // ", " between.
    std::string at(uint32_t ms, const std::vector<DevEvent>& events);
    // Turns `frameMs` apart from the last event on, and one at `ms`; returns
    // the times of the frames drawn.
    std::vector<int32_t> playUntil(uint32_t ms, uint32_t frameMs = 16);
    // What the start did.
    const std::string& started() const { return started_; }
    // The caption set last, without its frame rate.
    const std::string& caption() const { return caption_; }

    // How long a PutShow takes.
    uint32_t putCost = 0;
    // The answer to the next Reload.
    dev::Reloaded nextReload;
    // The answer to the next edit, undo or redo; the line edited when none is given.
    std::optional<dev::ScriptWritten> nextWritten;

protected:
    std::optional<DevEvent> carryOut(const DevAction& action) override;
    uint32_t ticks() override { return ticks_; }

private:
    void note(const std::string& what);
    dev::ScriptWritten written(std::optional<int> line);

    Options options_;
    uint32_t ticks_ = 0;
    std::string log_;
    std::string started_;
    std::string caption_;
    std::vector<int32_t> framesDrawn_;
};

// Events.
std::vector<DevEvent> turn(std::optional<int32_t> heardMs = std::nullopt);
std::vector<DevEvent> key(Key key, Modifiers modifiers = {});
DevEvent keyDown(Key key, Modifiers modifiers = {});
DevEvent keyUp(Key key);
DevEvent button(bool down, int x, int y, Modifiers modifiers = {});
DevEvent motion(int x, int y, Modifiers modifiers = {});
std::vector<DevEvent> click(int x, int y, Modifiers modifiers = {});
DevEvent wheel(int x, int y, int steps);
DevEvent windowEvent(InputEvent::Kind kind);

constexpr Modifiers kShift{true, false};
constexpr Modifiers kCtrl{false, true};
constexpr Modifiers kCtrlShift{true, true};
