#include "dev/devmode.h"

#include "dev/devsession.h"
#include "dev/devshot.h"
#include "dev/showreload.h"
#include "platform/devwindow.h"
#include "platform/inputevent.h"
#include "platform/showwatch.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/inspect.h"
#include "timeline/seek.h"
#include "timeline/showmap.h"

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
    dev::Reloaded reload(int32_t time);

    ShowWatch watch_;
    ShowStamps stamps_;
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

// Every pending event at once: the author's keys must not queue up.
void DevLoop::run(int32_t startMs)
{
    DevStart begin;
    begin.show = showAsLoaded();
    begin.map = mapShow(script);
    const WindowInside window = windowInside();
    begin.windowWidth = window.width;
    begin.windowHeight = window.height;
    begin.startMs = startMs;
    start(std::move(begin));
    while (!session().quit) {
        feed(dev::TurnBegins{sound.playedMs()});
        while (!session().quit)
            if (const std::optional<InputEvent> event = nextInputEvent())
                feed(*event);
            else
                break;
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

dev::Reloaded DevLoop::reload(int32_t time)
{
    const ReloadOutcome outcome = reloadShow(stamps_, time);
    dev::Reloaded reloaded;
    reloaded.showChanged = outcome.showChanged;
    if (outcome.scriptFailure)
        reloaded.brokenLine = outcome.scriptFailure->line;
    reloaded.end = script.endTime();
    if (outcome.showChanged)
        reloaded.map = mapShow(script);
    return reloaded;
}

}  // namespace

void playDevShow(int32_t startMs)
{
    DevLoop loop;
    loop.run(startMs);
}
