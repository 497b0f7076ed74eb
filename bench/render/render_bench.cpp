// The example show's busiest moment, drawn by the engine and by a replay of
// the same OpenGL calls, side by side: their ratio is what the engine adds.
//   render_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// Needs an X display (xvfb-run) for the window. check_replay.sh confirms with
// apitrace that both arms make the very same calls.
#include "frame_replay.h"
#include "show_run.h"

#include "timeline/effect.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// 12.1 s: the ribbon, the textured torus, the masked plasma, the moved title
// and the beat layer all run, and no sync step begins at this time.
constexpr int32_t kBusiestMoment = 12100;

// Once per process: the show is played up to the moment and then held there.
const FrameReplay& prepared()
{
    static const FrameReplay replay = [] {
        openExampleShow();
        playUntil(kBusiestMoment);
        return FrameReplay::capture(kBusiestMoment);
    }();
    return replay;
}

void BM_EngineFrame(benchmark::State& state)
{
    prepared();
    for (auto _ : state) {
        effect.DrawGLScene(kBusiestMoment);
        glFinish();
    }
}

void BM_ReplayFrame(benchmark::State& state)
{
    const FrameReplay& replay = prepared();
    for (auto _ : state) {
        replay.play();
        glFinish();
    }
}

// Engine and replay frames in turn, so that both meet the same load on a
// shared machine; reports the ratio of their total times.
void BM_EngineOverReplay(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const FrameReplay& replay = prepared();
    Clock::duration engine{}, replayed{};
    for (auto _ : state) {
        const auto start = Clock::now();
        effect.DrawGLScene(kBusiestMoment);
        glFinish();
        const auto middle = Clock::now();
        replay.play();
        glFinish();
        engine += middle - start;
        replayed += Clock::now() - middle;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["engine_ms"] = ms(engine);
    state.counters["replay_ms"] = ms(replayed);
    state.counters["ratio"] = ms(engine) / ms(replayed);
}

}  // namespace

// llvmpipe draws on worker threads, so only wall-clock time counts.
BENCHMARK(BM_EngineFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOverReplay)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
