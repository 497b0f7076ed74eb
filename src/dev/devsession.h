// Dev mode as a state machine: what the author's input and the loop's own
// events do to the session, as a function of (session, event, ticks) that
// returns the new session and what the loop is to do about it. Nothing here
// touches the show, the music, the window or the clock: the loop
// (devmode.cpp) does, and answers the actions that take time with events of
// their own, so that what comes next is decided on their outcome.
#pragma once

#include "dev/caption.h"
#include "dev/devclock.h"
#include "dev/devkeys.h"
#include "dev/devstrip.h"
#include "dev/loopsection.h"
#include "dev/snapping.h"
#include "platform/inputevent.h"
#include "script/showmap.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What the session knows of the show it plays, beside its map (which the
// strip holds), from the start or the last reload that read the script.
struct DevShow {
    std::string name;              // the show folder's
    std::optional<int32_t> end;    // the "end" line's time
    // The module's order and row at a show time; none without module music.
    std::function<std::optional<ModuleRow>(int32_t)> rowAt;
};

// The loop's own events, beside the author's input.
namespace dev {
// A turn of the loop begins: the music heard now, if any.
struct TurnBegins {
    std::optional<int32_t> heardMs;
};
// The turn's input and files have been seen to.
struct TurnEnds {};
// The show was put at `time` (answers PutShow, once the replay is done).
struct ShowPut {
    int32_t time = 0;
};
// The frame at `time` was drawn and shown, or met "end" and was not
// (answers DrawFrame).
struct FrameDrawn {
    int32_t time = 0;
    bool ended = false;
};
// A file in data/ changed and the change has settled.
struct FilesChanged {};
// The show was read again (answers Reload).
struct Reloaded {
    bool showChanged = false;           // the show must be put at its time again
    std::optional<int> brokenLine;      // the script no longer loads; 0 for no one line
    std::optional<int32_t> end;         // the show's, as it now is
    ShowMap map;
};
// An edit of the script was carried out or refused (answers EditScene,
// UndoEdit, RedoEdit): the scene to select, and the reload when the file is
// not what it was.
struct ScriptWritten {
    std::optional<int> line;
    std::optional<Reloaded> reloaded;
};
}  // namespace dev

using DevEvent = std::variant<InputEvent, dev::TurnBegins, dev::TurnEnds, dev::ShowPut, dev::FrameDrawn,
                              dev::FilesChanged, dev::Reloaded, dev::ScriptWritten>;

// Which end of a scene's bar an edit moves.
enum class BarEdge { Start, End };

// What the loop is to do, in the order given.
namespace dev {
// Gives the show the state it has at `time` playing from 0; answered by ShowPut.
struct PutShow {
    int32_t time = 0;
};
struct SeekMusic {
    int32_t time = 0;
};
struct PauseMusic {
    bool paused = false;
};
struct PlayMusic {};
// Draws and shows the frame at `time`, with the strip over it when marks
// are given; answered by FrameDrawn. `keepForShot`: the frame is read
// before the strip goes over it, for WriteShot.
struct DrawFrame {
    int32_t time = 0;
    std::optional<TimelineStrip::Marks> strip;
    bool keepForShot = false;
};
// Writes the frame kept by the last DrawFrame as the shot of `time`.
struct WriteShot {
    int32_t time = 0;
};
// Prints the scenes alive at `time`.
struct PrintScenes {
    int32_t time = 0;
};
// Reads the show's files again for a show at `time`; answered by Reloaded.
struct Reload {
    int32_t time = 0;
};
struct SetCaption {
    std::string text;
};
struct Wait {
    uint32_t ms = 0;
};
// Puts the start or the end of the scene that starts on file line `line`
// at `ms` in the script, and reloads it for a show at `time`; answered by
// ScriptWritten.
struct EditScene {
    int line = 0;
    BarEdge edge = BarEdge::Start;
    int32_t ms = 0;
    int32_t time = 0;
};
// Takes back the last edit, or makes the last one taken back again; each
// answered by ScriptWritten.
struct UndoEdit {
    int32_t time = 0;
};
struct RedoEdit {
    int32_t time = 0;
};
// Offers the script as it now is as a download, where the platform can.
struct OfferScript {};
}  // namespace dev

using DevAction = std::variant<dev::PutShow, dev::SeekMusic, dev::PauseMusic, dev::PlayMusic, dev::DrawFrame,
                               dev::WriteShot, dev::PrintScenes, dev::Reload, dev::SetCaption, dev::Wait,
                               dev::EditScene, dev::UndoEdit, dev::RedoEdit, dev::OfferScript>;

// The session: everything dev mode remembers between events.
struct DevSession {
    DevShow show;
    DevClock clock;
    LoopSection loop;
    TimelineStrip strip;
    CaptionWriter caption;
    int32_t shownTime = 0;       // the time of the frame on screen
    bool frameDue = true;        // the show has moved without the frame being drawn
    bool captionDue = true;      // the caption is to be written with the next frame
    bool musicHeard = false;     // the last turn heard music
    bool scrubbing = false;      // the left button went down on the strip's free part and is held
    std::string pointed;         // the scene under the pointer on the strip
    std::optional<int> selected; // the file line of the scene selected on the strip
    bool redrawDue = false;      // the strip changed: a paused frame is drawn again at the turn's end

    // The selected bar pressed and dragged: its start (the body) or its end.
    struct BarDrag {
        int line = 0;
        BarEdge edge = BarEdge::Start;
        int32_t start = 0;       // the bar's, as it was
        int32_t end = 0;
        int32_t grabbedAt = 0;   // the time under the pointer when pressed
        int pressX = 0;
        bool moving = false;     // the pointer went far enough to move it
        TimelineStrip::BarSpan at;  // where the drop would put it
    };
    std::optional<BarDrag> barDrag;
    std::optional<int> brokenScriptLine;  // since a reload found the script broken
    bool quit = false;           // Escape, a close request or a stop signal

    // A key held down, for as long as it repeats what it does.
    struct HeldKey {
        Key key = Key::Other;
        DevCommand command = DevCommand::None;
        uint32_t downAt = 0;
        uint32_t lastAt = 0;
    };
    std::optional<HeldKey> held;

    // What waits for the frame being drawn: the shot of it, going on after
    // the shot, printing its scenes.
    bool shotDue = false;
    bool resumeAfterShot = false;
    bool printDue = false;
};

struct DevOutcome {
    DevSession session;
    std::vector<DevAction> actions;
};

// Where a session starts: the show, its map, the window's inside size, the
// show time to play from.
struct DevStart {
    DevShow show;
    ShowMap map;
    int windowWidth = 640;
    int windowHeight = 480;
    int32_t startMs = 0;
};

DevOutcome startDevSession(DevStart start, uint32_t ticks);

// What `event`, at `ticks`, does to the session.
DevOutcome stepDevSession(DevSession session, const DevEvent& event, uint32_t ticks);

// Carries out a session's actions, handing each answer back to the session
// at once, so that what an action's outcome decides comes before the
// actions after it. The loop and the tests each say how an action is done.
class DevRunner {
public:
    virtual ~DevRunner() = default;

    void start(DevStart start);
    void feed(const DevEvent& event);
    const DevSession& session() const { return session_; }

protected:
    // Does it, and returns the event that answers it, if one does.
    virtual std::optional<DevEvent> carryOut(const DevAction& action) = 0;
    virtual uint32_t ticks() = 0;

private:
    void perform(DevOutcome outcome);

    DevSession session_;
};
