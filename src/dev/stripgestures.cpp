// The mouse on the timeline strip and the edits of the scene selected on it.
#include "base/showtime.h"
#include "dev/sessionstep.h"

#include <cstdlib>

namespace {

constexpr double kWheelZoom = 0.8;  // the span a step away from the user leaves
// How far the pointer goes before a press on a bar becomes a drag, and how
// near a snap point it must come for Shift to take it.
constexpr int kDragStartPx = 3;
constexpr int kSnapReachPx = 8;

}  // namespace

// A paused frame is drawn again with the strip or without it.
void Step::toggleStrip()
{
    s_.strip.toggle();
    s_.scrubbing = false;
    s_.barDrag.reset();
    s_.pointed.clear();
    redraw();
}

// Clicks and drags on the strip's free part seek as the keys do, a click on
// a bar selects its scene, a drag of the selected bar moves its start or its
// end, the wheel zooms the time axis about the pointer, and the scene under
// the pointer goes in the caption. Without the strip the mouse does nothing.
void Step::mouse(const InputEvent& event)
{
    if (!s_.strip.shown())
        return;
    switch (event.kind) {
    case InputEvent::Kind::ButtonDown:
        if (event.button == MouseButton::Left && s_.strip.contains(event.x, event.y))
            press(event);
        break;
    case InputEvent::Kind::Wheel:
        if (s_.strip.contains(event.x, event.y)) {
            s_.strip.zoom(event.x, event.steps > 0 ? kWheelZoom : 1 / kWheelZoom);
            redraw();
        }
        break;
    case InputEvent::Kind::ButtonUp:
        if (event.button == MouseButton::Left) {
            s_.scrubbing = false;
            letGo();
        }
        break;
    case InputEvent::Kind::Motion:
        if (s_.scrubbing)
            seekTo(s_.strip.timeAt(event.x));
        dragTo(event);
        pointAt(event.x, event.y);
        break;
    default:
        break;
    }
}

void Step::press(const InputEvent& event)
{
    const std::optional<TimelineStrip::Grab> grab = s_.strip.grabAt(event.x, event.y, s_.selected);
    if (!grab) {
        s_.scrubbing = true;
        seekTo(s_.strip.timeAt(event.x));
        return;
    }
    const SceneBar& bar = *grab->bar;
    if (s_.selected != bar.line) {
        s_.selected = bar.line;
        s_.redrawDue = true;
        return;
    }
    DevSession::BarDrag drag;
    drag.line = bar.line;
    drag.edge = grab->part == TimelineStrip::BarPart::End ? BarEdge::End : BarEdge::Start;
    drag.start = bar.start;
    drag.end = bar.end;
    drag.grabbedAt = s_.strip.timeAt(event.x);
    drag.pressX = event.x;
    drag.at = {bar.line, bar.start, bar.end};
    s_.barDrag = drag;
}

// The bar follows the pointer, landing where the drop would: its start
// moved with its length kept, or its end, never at or before its start.
void Step::dragTo(const InputEvent& event)
{
    if (!s_.barDrag)
        return;
    DevSession::BarDrag& drag = *s_.barDrag;
    drag.moving = drag.moving || std::abs(event.x - drag.pressX) >= kDragStartPx;
    if (!drag.moving)
        return;
    const int32_t pointed = s_.strip.timeAt(event.x);
    const double reach = kSnapReachPx * s_.strip.msPerPixel();
    const SnapFacts facts = snapFacts(drag.line);
    if (drag.edge == BarEdge::Start) {
        const int32_t start = std::max(snapDrop(drag.start + pointed - drag.grabbedAt, event.modifiers.shift, reach, facts), 0);
        drag.at = {drag.line, start, start + (drag.end - drag.start)};
    } else {
        const int32_t end = snapDrop(pointed, event.modifiers.shift, reach, facts);
        drag.at = {drag.line, drag.start, std::max(end, *snapStep(drag.start, 1, false, facts))};
    }
    s_.redrawDue = true;
}

// The drop rewrites the script: the bar's new start, or its new end.
void Step::letGo()
{
    if (!s_.barDrag)
        return;
    const DevSession::BarDrag drag = *s_.barDrag;
    s_.barDrag.reset();
    s_.redrawDue = true;
    if (!drag.moving)
        return;
    if (drag.edge == BarEdge::Start && drag.at.start != drag.start)
        act(dev::EditScene{drag.line, BarEdge::Start, drag.at.start, now()});
    else if (drag.edge == BarEdge::End && drag.at.end != drag.end)
        act(dev::EditScene{drag.line, BarEdge::End, drag.at.end, now()});
}

void Step::pointAt(int x, int y)
{
    const SceneBar* bar = s_.strip.barAt(x, y);
    s_.pointed = bar ? "line " + std::to_string(bar->line) + " " + bar->object : "";
}

// The keys' edit of the selected scene: its start or its end a frame, or
// with Shift a snap point, that way.
void Step::nudge(BarEdge edge, int direction, bool toPoints)
{
    const SceneBar* bar = s_.selected ? s_.strip.barOfLine(*s_.selected) : nullptr;
    if (!bar)
        return;
    const SnapFacts facts = snapFacts(bar->line);
    const std::optional<int32_t> to = snapStep(edge == BarEdge::Start ? bar->start : bar->end, direction, toPoints, facts);
    if (!to || (edge == BarEdge::End && *to <= bar->start))
        return;
    act(dev::EditScene{bar->line, edge, *to, now()});
}

// A selection whose scene is gone with a reload goes with it.
void Step::keepSelection()
{
    if (s_.selected && !s_.strip.barOfLine(*s_.selected))
        s_.selected.reset();
}

SnapFacts Step::snapFacts(int line) const
{
    return SnapFacts{s_.strip.map(), s_.loop, s_.show.rowAt, line};
}

// "line 14 logo.jpg", and where a drag would put it: "line 14 logo.jpg
// start 12.500 s".
std::string Step::selectionText() const
{
    const SceneBar* bar = s_.selected ? s_.strip.barOfLine(*s_.selected) : nullptr;
    if (!bar)
        return "";
    std::string text = "line " + std::to_string(bar->line) + " " + bar->object;
    if (s_.barDrag && s_.barDrag->moving)
        text += s_.barDrag->edge == BarEdge::Start ? " start " + secondsText(s_.barDrag->at.start) + " s"
                                                   : " end " + secondsText(s_.barDrag->at.end) + " s";
    return text;
}

std::optional<TimelineStrip::Marks> Step::stripMarks(int32_t time) const
{
    if (!s_.strip.shown())
        return std::nullopt;
    TimelineStrip::Marks marks;
    marks.now = time;
    marks.looping = s_.loop.looping() && s_.loop.end.has_value();
    marks.loopStart = s_.loop.start;
    marks.loopEnd = s_.loop.end.value_or(0);
    marks.selectedLine = s_.selected;
    if (s_.barDrag && s_.barDrag->moving)
        marks.preview = s_.barDrag->at;
    return marks;
}
