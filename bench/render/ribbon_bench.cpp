// The ribbon's frame beside the same ribbon sent segment by segment in
// immediate mode, its first way of drawing, in turn in one run:
//   ribbon_bench --benchmark_repetitions=5
// BM_RibbonOverFirstWay gives the immediate-mode arm the C library's default
// heap limits, as the player had them; BM_RibbonOverImmediate gives both arms
// the player's limits, so that only the way of drawing differs.
// BM_KeptHeapOverDefaultHeap draws the ribbon the player's way under both
// heap limits in turn, with the page faults each arm takes: freed memory kept
// for the next frame should spare the faults of mapping it in again.
// Needs an X display (xvfb-run). llvmpipe rasterises on worker threads, so
// both the wall-clock time and the main thread's own time are reported.
#include "ribbon_reference.h"

#include "app/startup.h"
#include "effects/ribbon.h"
#include "platform/heap.h"
#include "platform/settings.h"
#include "timeline/frustum.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>

namespace {

// The example show's first ribbon line half way through its twist.
void setUpRibbon()
{
    scene1 = CBezier{};
    scene1.translateFrom = {0, 0, -45};
    scene1.rotateFrom = {1, 0, 0};
    scene1.angleFrom = 200;
    scene1.endTime = 1000;
}

// The renderer's frame set-up and the ribbon scene's blending around `draw`.
template <typename Draw>
void ribbonFrame(Draw draw)
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(3.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadFrustum();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    draw();
    glDisable(GL_BLEND);
    glFinish();
}

struct Times {
    double wall = 0;
    double mainThread = 0;
    long pageFaults = 0;
};

long pageFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

template <typename Draw>
void timeFrame(Times& times, Draw draw)
{
    timespec cpuStart{}, cpuEnd{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
    const long faultsBefore = pageFaultsSoFar();
    const auto start = std::chrono::steady_clock::now();
    ribbonFrame(draw);
    times.pageFaults += pageFaultsSoFar() - faultsBefore;
    times.wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
    times.mainThread += (cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-6;
}

// glibc's documented starting values of both limits.
void useDefaultHeapLimits()
{
    constexpr int kDefaultLimit = 128 * 1024;
    mallopt(M_TRIM_THRESHOLD, kDefaultLimit);
    mallopt(M_MMAP_THRESHOLD, kDefaultLimit);
}

void report(benchmark::State& state, const Times& ribbon, const Times& immediate)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["ribbon_ms"] = ribbon.wall / n;
    state.counters["immediate_ms"] = immediate.wall / n;
    state.counters["ratio"] = ribbon.wall / immediate.wall;
    state.counters["main_thread_ratio"] = ribbon.mainThread / immediate.mainThread;
}

void BM_RibbonOverFirstWay(benchmark::State& state)
{
    setUpRibbon();
    Times ribbon, immediate;
    for (auto _ : state) {
        keepFreedMemory();
        timeFrame(ribbon, [] { scene1.Bezier(0); });
        useDefaultHeapLimits();
        timeFrame(immediate, [] { drawRibbonSegmentBySegment(scene1); });
    }
    keepFreedMemory();
    report(state, ribbon, immediate);
}

void BM_RibbonOverImmediate(benchmark::State& state)
{
    setUpRibbon();
    Times ribbon, immediate;
    for (auto _ : state) {
        timeFrame(ribbon, [] { scene1.Bezier(0); });
        timeFrame(immediate, [] { drawRibbonSegmentBySegment(scene1); });
    }
    report(state, ribbon, immediate);
}

void BM_KeptHeapOverDefaultHeap(benchmark::State& state)
{
    setUpRibbon();
    Times kept, defaults;
    for (auto _ : state) {
        keepFreedMemory();
        timeFrame(kept, [] { scene1.Bezier(0); });
        useDefaultHeapLimits();
        timeFrame(defaults, [] { scene1.Bezier(0); });
    }
    keepFreedMemory();
    const double n = static_cast<double>(state.iterations());
    state.counters["kept_ms"] = kept.wall / n;
    state.counters["default_ms"] = defaults.wall / n;
    state.counters["ratio"] = kept.wall / defaults.wall;
    state.counters["main_thread_ratio"] = kept.mainThread / defaults.mainThread;
    state.counters["kept_faults"] = static_cast<double>(kept.pageFaults) / n;
    state.counters["default_faults"] = static_cast<double>(defaults.pageFaults) / n;
}

}  // namespace

BENCHMARK(BM_RibbonOverFirstWay)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonOverImmediate)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptHeapOverDefaultHeap)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    einit.setDefaults();
    einit.windowed = true;
    startup::window();
    startup::opengl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
