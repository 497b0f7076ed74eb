// vormix-capture's frame beside the player's frame in a window, on the example
// show, in turn at the same show times: their ratio is the capture's frames
// per second over the player's. Also reported: the capture's speed over real
// time at 60 frames a second.
//   capture_bench
// Needs an X display (xvfb-run). The capture's frame here waits until it is
// encoded and written, so the figure leaves out what the writing thread
// overlaps with the next frame.
#include "frame_reader.h"
#include "frame_sink.h"
#include "show_run.h"

#include "runtime/input.h"
#include "runtime/timer.h"
#include "timeline/effect.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFps = 60;
constexpr int kShowFrames = 35 * kFps;  // the example show ends at 36 s
constexpr int kFrameStride = 3;          // every third frame of the capture, over the whole show

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The player's loop body, drawing the show time of the frame.
void playerFrame(int32_t showMs)
{
    effect.DrawGLScene(showMs);
    timer.getTime();
    input.all();
}

void captureFrame(int32_t showMs, FrameReader& reader, FrameSink& sink)
{
    effect.DrawGLScene(showMs);
    sink.write(reader.read());
    SDL_PumpEvents();
    sink.finish();
}

void BM_CaptureOverPlayer(benchmark::State& state)
{
    openExampleShow();
    std::FILE* nowhere = std::fopen("/dev/null", "wb");
    const std::unique_ptr<FrameSink> sink = makeY4mSink(nowhere, "/dev/null", kFps);
    FrameReader reader;
    double player = 0, capture = 0;
    int frame = 0;
    for (auto _ : state) {
        const auto showMs = static_cast<int32_t>(int64_t{frame} * 1000 / kFps);
        const auto start = Clock::now();
        playerFrame(showMs);
        player += msSince(start);
        const auto middle = Clock::now();
        captureFrame(showMs, reader, *sink);
        capture += msSince(middle);
        frame += kFrameStride;
    }
    std::fclose(nowhere);
    const double n = static_cast<double>(state.iterations());
    state.counters["player_ms"] = player / n;
    state.counters["capture_ms"] = capture / n;
    state.counters["capture_fps_over_player"] = player / capture;
    state.counters["capture_over_real_time"] = 1000.0 / kFps / (capture / n);
}

}  // namespace

BENCHMARK(BM_CaptureOverPlayer)->Iterations(kShowFrames / kFrameStride)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
