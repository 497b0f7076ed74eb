// vormix-capture's frames beside the player's frames in a window, on the
// example show: stretches of frames at 60 frames a second, each drawn by the
// player's loop, by the capture's loop and by the capture's loop with the
// frames read back at once (without pixel buffers), from the same show time.
// The ratios are frames per second over the player's; also reported: the
// capture's speed over real time.
//   capture_bench
// Needs an X display (xvfb-run). A capture stretch ends when its last frame
// is encoded and written, so the writing thread's work is all counted.
#include "frames/frame_reader.h"
#include "frames/frame_sink.h"
#include "show_run.h"

#include "platform/input.h"
#include "platform/settings.h"
#include "platform/timer.h"
#include "timeline/effect.h"
#include "timeline/seek.h"

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kFps = 60;
constexpr int kStretchFrames = 30;
constexpr int kShowSeconds = 35;  // the example show ends at 36 s; one stretch a second

using Clock = std::chrono::steady_clock;

int32_t showTime(int frame)
{
    return static_cast<int32_t>(int64_t{frame} * 1000 / kFps);
}

// Milliseconds that `frame(n)` takes for the stretch's frames, from the show
// as it stands at the stretch's start.
double timeStretch(int first, const std::function<void(int32_t)>& frame, const std::function<void()>& end)
{
    seekShow(showTime(first));
    const auto start = Clock::now();
    for (int n = first; n < first + kStretchFrames; ++n)
        frame(showTime(n));
    end();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The player's loop body.
void playerFrame(int32_t showMs)
{
    effect.DrawGLScene(showMs);
    timer.getTime();
    input.all();
}

// The read-back before pixel buffers: each frame read at once.
void readAtOnce(Frame& frame, FrameSink& sink)
{
    frame.width = einit.screen->w;
    frame.height = einit.screen->h;
    frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    sink.write(frame.view());
}

void BM_CaptureOverPlayer(benchmark::State& state)
{
    openExampleShow();
    std::FILE* nowhere = std::fopen("/dev/null", "wb");
    const std::unique_ptr<FrameSink> sink = makeY4mSink(nowhere, "/dev/null", kFps);
    FrameReader reader(*sink);
    Frame atOnce;
    double player = 0, capture = 0, captureAtOnce = 0;
    int stretch = 0;
    for (auto _ : state) {
        const int first = stretch++ % kShowSeconds * kFps;
        player += timeStretch(first, playerFrame, [] {});
        capture += timeStretch(
            first,
            [&](int32_t ms) {
                effect.DrawGLScene(ms);
                reader.read();
                SDL_PumpEvents();
            },
            [&] {
                reader.finish();
                sink->finish();
            });
        captureAtOnce += timeStretch(
            first,
            [&](int32_t ms) {
                effect.DrawGLScene(ms);
                readAtOnce(atOnce, *sink);
                SDL_PumpEvents();
            },
            [&] { sink->finish(); });
    }
    std::fclose(nowhere);
    const double frames = static_cast<double>(state.iterations()) * kStretchFrames;
    state.counters["player_ms"] = player / frames;
    state.counters["capture_ms"] = capture / frames;
    state.counters["capture_fps_over_player"] = player / capture;
    state.counters["at_once_fps_over_player"] = player / captureAtOnce;
    state.counters["capture_over_real_time"] = 1000.0 / kFps / (capture / frames);
    state.counters["pixel_buffers"] = reader.asynchronous();
}

}  // namespace

BENCHMARK(BM_CaptureOverPlayer)->Iterations(kShowSeconds)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
