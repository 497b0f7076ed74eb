// Dev mode's timeline strip: the example show's busiest moment drawn with the
// strip over it and without, in turn; the ratio is what the strip costs a
// frame. Needs an X display (xvfb-run) for the window.
#include "show_run.h"

#include "dev/devstrip.h"
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "script/showmap.h"

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int32_t kBusiestMoment = 12100;

const TimelineStrip& preparedStrip()
{
    static const TimelineStrip strip = [] {
        openExampleShow();
        playUntil(kBusiestMoment);
        TimelineStrip shown;
        shown.setWindow(einit.screen->w, einit.screen->h);
        shown.setMap(mapShow(script));
        shown.toggle();
        return shown;
    }();
    return strip;
}

void BM_FrameWithStripOverWithout(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const TimelineStrip& strip = preparedStrip();
    TimelineStrip::Marks marks;
    marks.now = kBusiestMoment;
    Clock::duration with{}, without{};
    for (auto _ : state) {
        const auto start = Clock::now();
        effect.DrawGLScene(kBusiestMoment, [&] { strip.draw(marks); });
        glFinish();
        const auto middle = Clock::now();
        effect.DrawGLScene(kBusiestMoment);
        glFinish();
        with += middle - start;
        without += Clock::now() - middle;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["with_strip_ms"] = ms(with);
    state.counters["without_ms"] = ms(without);
    state.counters["ratio"] = ms(with) / ms(without);
}

}  // namespace

// llvmpipe draws on worker threads, so only wall-clock time counts.
BENCHMARK(BM_FrameWithStripOverWithout)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
