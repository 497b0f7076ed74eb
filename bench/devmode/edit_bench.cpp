// A drop on the strip to the first frame of the rewritten show, side by side
// with today's way: a save in an editor to the first frame after its reload.
// Both change the same scene's duration in a copy of the example show, at
// the time an author works at; the save arm leaves out the watch's 100 ms
// of quiet before a reload, which the drop never waits for.
//   xvfb-run -a edit_bench --benchmark_repetitions=5
// The show runs muted in both arms, so the music is opened in neither.
#include "app/startup.h"
#include "base/report.h"
#include "base/showpaths.h"
#include "dev/filereplace.h"
#include "dev/scripteditor.h"
#include "dev/showreload.h"
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/seek.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Where the author works: the ribbon, the torus and four layers run.
constexpr int32_t kShowTime = 12100;
// The plasma layer's line, 8 s long, and the length the drop gives it.
constexpr int kSceneLine = 27;
constexpr int32_t kDuration = 8000;
constexpr int32_t kLonger = 8500;

void openExampleCopy()
{
    const fs::path folder = fs::temp_directory_path() / ("vormix-edit-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy(fs::path(VORMIX_EXAMPLE_DIR) / "data", folder / "data",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    StartOptions start;
    start.showFolder = folder.string();
    start.forceWindow = true;
    start.mute = true;
    startup::init(start);
}

void firstFrame()
{
    seekShow(kShowTime);
    effect.DrawGLScene(kShowTime);
    glFinish();
}

// Each turn the drop makes the plasma layer 8.5 s long, and the editor's
// save gives back the file as it was, 8 s; each is a change to reload.
void BM_DropOverEditorSave(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    openExampleCopy();
    const ScopedMessageSink quiet([](const Message&) {});
    ShowStamps stamps;
    ScriptEditor editor(kScriptPath);
    const std::string original = editor.text();
    Clock::duration dropped{}, saved{};
    for (auto _ : state) {
        const auto start = Clock::now();
        editor.edit({kSceneLine, SceneValue::Duration, kLonger}, kDuration);
        editor.reread(!reloadShow(stamps, kShowTime, false).scriptFailure);
        firstFrame();
        const auto middle = Clock::now();
        replaceFile(kScriptPath, original);
        editor.reread(!reloadShow(stamps, kShowTime).scriptFailure);
        firstFrame();
        dropped += middle - start;
        saved += Clock::now() - middle;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["drop_ms"] = ms(dropped);
    state.counters["save_ms"] = ms(saved);
    state.counters["ratio"] = ms(dropped) / ms(saved);
}

}  // namespace

// llvmpipe draws on worker threads, so only wall-clock time counts.
BENCHMARK(BM_DropOverEditorSave)->UseRealTime()->Unit(benchmark::kMillisecond);
