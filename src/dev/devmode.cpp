#include "dev/devmode.h"

#include "base/report.h"
#include "base/showpaths.h"
#include "dev/devsession.h"
#include "dev/devshot.h"
#include "dev/scripteditor.h"
#include "dev/showreload.h"
#include "platform/devwindow.h"
#include "platform/inputevent.h"
#include "platform/offerfile.h"
#include "platform/showwatch.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "script/scriptstore.h"
#include "script/showmap.h"
#include "timeline/effect.h"
#include "timeline/inspect.h"
#include "timeline/seek.h"

#include <cstdio>
#include <filesystem>
#include <type_traits>
#include <vector>

namespace {

// The loop around the session: each turn hands it the music heard, the
// author's input and the files' changes, and carries out what it asks
// against the real show, music and window.
class DevLoop : public DevRunner {
public:
    void run(int32_t startMs);

private:
    std::optional<DevEvent> carryOut(const DevAction& action) override;
    uint32_t ticks() override { return tickCount(); }

    dev::FrameDrawn draw(const dev::DrawFrame& frame);
    dev::Reloaded reload(int32_t time, bool announced = true);
    dev::ScriptWritten edit(const dev::EditScene& edit);
    dev::ScriptWritten written(const ScriptEditor::Outcome& outcome, int32_t time);
    void offerScript();

    ShowWatch watch_;
    ShowStamps stamps_;
    ScriptEditor editor_{kScriptPath};
    std::vector<uint8_t> shotFrame_;  // read by the last frame drawn for a shot
};

DevShow showAsLoaded()
{
    DevShow show;
    show.name = std::filesystem::current_path().filename().string();
    show.end = script.endTime();
    show.rowAt = [](int32_t time) { return sound.moduleRowAt(time); };
    return show;
}

DevStart startAt(int32_t startMs)
{
    DevStart begin;
    begin.show = showAsLoaded();
    begin.map = mapShow(script);
    const WindowInside window = windowInside();
    begin.windowWidth = window.width;
    begin.windowHeight = window.height;
    begin.startMs = startMs;
    return begin;
}

// Every pending event at once: the author's keys must not queue up.
void DevLoop::run(int32_t startMs)
{
    start(startAt(startMs));
    while (!session().quit) {
        feed(dev::TurnBegins{sound.playedMs()});
        for (std::optional<InputEvent> event; !session().quit && (event = nextInputEvent());)
            feed(*event);
        if (!session().quit && watch_.changed(tickCount()))
            feed(dev::FilesChanged{});
        feed(dev::TurnEnds{});
    }
}

std::optional<DevEvent> DevLoop::carryOut(const DevAction& action)
{
    return std::visit(
        [this](const auto& a) -> std::optional<DevEvent> {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, dev::PutShow>) {
                seekShow(a.time);
                return dev::ShowPut{a.time};
            } else if constexpr (std::is_same_v<A, dev::SeekMusic>) {
                sound.seek(a.time);
            } else if constexpr (std::is_same_v<A, dev::PauseMusic>) {
                sound.setPaused(a.paused);
            } else if constexpr (std::is_same_v<A, dev::PlayMusic>) {
                sound.play();
            } else if constexpr (std::is_same_v<A, dev::DrawFrame>) {
                return draw(a);
            } else if constexpr (std::is_same_v<A, dev::WriteShot>) {
                writeShot(a.time, shotFrame_);
            } else if constexpr (std::is_same_v<A, dev::PrintScenes>) {
                std::fputs(describeAliveScenes(a.time).c_str(), stdout);
                std::fflush(stdout);
            } else if constexpr (std::is_same_v<A, dev::Reload>) {
                return reload(a.time);
            } else if constexpr (std::is_same_v<A, dev::SetCaption>) {
                setWindowCaption(a.text);
            } else if constexpr (std::is_same_v<A, dev::Wait>) {
                waitMs(a.ms);
            } else if constexpr (std::is_same_v<A, dev::EditScene>) {
                return edit(a);
            } else if constexpr (std::is_same_v<A, dev::UndoEdit>) {
                return written(editor_.undo(), a.time);
            } else if constexpr (std::is_same_v<A, dev::RedoEdit>) {
                return written(editor_.redo(), a.time);
            } else if constexpr (std::is_same_v<A, dev::OfferScript>) {
                offerScript();
            }
            return std::nullopt;
        },
        action);
}

// The frame with the strip over it; a shot's frame is read before the
// strip goes over it.
dev::FrameDrawn DevLoop::draw(const dev::DrawFrame& frame)
{
    // The browser's page hears the time of each frame shown from the clock.
    timer.now = frame.time;
    shotFrame_.clear();
    const auto over = [&] {
        if (frame.keepForShot)
            shotFrame_ = readDrawnFrame();
        if (frame.strip)
            session().strip.draw(*frame.strip);
    };
    const bool overlaid = frame.keepForShot || frame.strip;
    const ShowProgress progress = overlaid ? effect.DrawGLScene(frame.time, over) : effect.DrawGLScene(frame.time);
    return {frame.time, progress == ShowProgress::Ended};
}

// The script read again is the one an edit starts from.
dev::Reloaded DevLoop::reload(int32_t time, bool announced)
{
    const ReloadOutcome outcome = reloadShow(stamps_, time, announced);
    editor_.reread(!outcome.scriptFailure);
    dev::Reloaded reloaded;
    reloaded.showChanged = outcome.showChanged;
    if (outcome.scriptFailure)
        reloaded.brokenLine = outcome.scriptFailure->line;
    reloaded.end = script.endTime();
    if (outcome.showChanged)
        reloaded.map = mapShow(script);
    return reloaded;
}

// The strip's times made the file's values: a bar's end is its line's own
// start plus its duration.
dev::ScriptWritten DevLoop::edit(const dev::EditScene& edit)
{
    const std::optional<SceneTiming> timing = sceneTiming(script, edit.line);
    if (!timing) {
        reportWarning(atLine(kScriptPath, edit.line), "no scene line starts here; nothing is written");
        return {};
    }
    SceneChange change;
    change.line = edit.line;
    change.value = edit.edge == BarEdge::Start ? SceneValue::Start : SceneValue::Duration;
    change.ms = edit.edge == BarEdge::Start ? edit.ms : edit.ms - timing->start;
    return written(editor_.edit(change, edit.edge == BarEdge::Start ? timing->start : timing->duration), edit.time);
}

// The show reloads as after an editor's save; the watch's news of the
// editor's own write is that reload.
dev::ScriptWritten DevLoop::written(const ScriptEditor::Outcome& outcome, int32_t time)
{
    dev::ScriptWritten answer;
    answer.line = outcome.line;
    if (outcome.fileChanged)
        answer.reloaded = reload(time, !outcome.written);
    if (outcome.written)
        watch_.forgetChanges();
    return answer;
}

void DevLoop::offerScript()
{
    if (!offerFile("script.txt", editor_.text()))
        reportInfo(kScriptPath, "holds the edits itself; S downloads a copy in the page's dev mode only");
}

}  // namespace

void playDevShow(int32_t startMs)
{
    DevLoop loop;
    loop.run(startMs);
}
