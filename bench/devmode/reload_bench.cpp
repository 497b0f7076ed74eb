// Reloading the example show while it plays, side by side with a cold start
// of it (the script read and every asset loaded into an open window), and
// the resident memory over a thousand reloads.
//   xvfb-run -a reload_bench --benchmark_repetitions=5
// The show runs muted in both arms, so the music is opened in neither.
#include "app/startup.h"
#include "assets/gfx.h"
#include "base/showpaths.h"
#include "dev/showreload.h"
#include "gpu/assetrefresh.h"
#include "platform/settings.h"
#include "script/scriptstore.h"
#include "timeline/seek.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Where the author works: the ribbon, the torus and four layers run.
constexpr int32_t kShowTime = 12100;
constexpr int kReloadsForMemory = 1000;

namespace fs = std::filesystem;

// A copy of the example show, so that its files can be touched.
const fs::path& showCopy()
{
    static const fs::path copy = [] {
        const fs::path folder = fs::temp_directory_path() / ("vormix-reload-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        fs::copy(fs::path(VORMIX_EXAMPLE_DIR) / "data", folder / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return folder;
    }();
    return copy;
}

void openShow()
{
    static const bool opened = [] {
        StartOptions start;
        start.showFolder = showCopy().string();
        start.forceWindow = true;
        start.mute = true;
        startup::init(start);
        return true;
    }();
    (void)opened;
}

// A new modification time for every file of data/, one second later each
// time whatever the clock's grain: each file counts as changed.
void touchEveryFile()
{
    static time_t seconds = 1000000000;
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ++seconds;
    for (const fs::directory_entry& entry : fs::directory_iterator("data"))
        utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
}

void dropAssets()
{
    for (const STextures* t = gfx.textures.get(); t != nullptr; t = t->next.get())
        glDeleteTextures(1, &t->textureId);
    gfx.textures.reset();
    gfx.objects.reset();
}

long residentKb()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The loading part of start-up, as the player runs it, up to the first frame.
void BM_ColdStart(benchmark::State& state)
{
    openShow();
    for (auto _ : state) {
        dropAssets();
        script = CScript{};
        script.init(kScriptPath);
        startup::dir();
        rewindShow();
        glFinish();
    }
}

// An edit of the script: it is read again, no asset changed.
void BM_ReloadAfterScriptEdit(benchmark::State& state)
{
    openShow();
    ShowStamps stamps;
    for (auto _ : state) {
        reloadShow(stamps, 0);
        seekShow(kShowTime);
        glFinish();
    }
}

// Every picture and the model changed: all of them are read again.
void BM_ReloadAfterEveryFileChanged(benchmark::State& state)
{
    openShow();
    ShowStamps stamps;
    for (auto _ : state) {
        state.PauseTiming();
        touchEveryFile();
        state.ResumeTiming();
        reloadShow(stamps, 0);
        seekShow(kShowTime);
        glFinish();
    }
}

// Every file changed each time, the most a reload replaces. A few reloads
// first, so that the heap and the driver have their working sizes.
void BM_MemoryOverThousandReloads(benchmark::State& state)
{
    openShow();
    ShowStamps stamps;
    const auto reload = [&] {
        touchEveryFile();
        reloadShow(stamps, 0);
        seekShow(kShowTime);
    };
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            reload();
        const long before = residentKb();
        for (int i = 0; i < kReloadsForMemory; ++i)
            reload();
        glFinish();
        state.counters["rss_before_kb"] = static_cast<double>(before);
        state.counters["rss_after_kb"] = static_cast<double>(residentKb());
    }
}

}  // namespace

BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterScriptEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterEveryFileChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOverThousandReloads)->Unit(benchmark::kMillisecond)->Iterations(1);
