// The web player beside the desktop player on the example show, both on a
// fixed clock that draws every frame of the 60 fps grid, as fast as they
// can: the web engine in headless Chromium (software WebGL), the desktop
// player's loop in a window on Mesa. The ratio is the web's frames per
// second over the desktop's, each counted from its first frame. Also
// reported: the page's time from the click to its first frame (fetching is
// done before the click; this is the engine's start and the show's loading),
// and the exported folder's weight.
//   web_fps_bench   (needs an X display: xvfb-run; the engine built by
//   scripts/build-web.sh and the driver installed by npm ci in tests/web)
#include "show_run.h"

#include "base/showtime.h"
#include "timeline/effect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kShowFrames = 2160;  // 36 s at 60 a second; the last meets "end"

double webFps = 0;
double firstFrameMs = 0;
double desktopFps = 0;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double jsonNumber(const std::string& json, const std::string& key)
{
    const std::size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? 0 : std::atof(json.c_str() + at + key.size() + 3);
}

std::uintmax_t folderBytes(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    return bytes;
}

void BM_WebPlayer(benchmark::State& state)
{
    const fs::path temp = fs::temp_directory_path() / "vormix-web-bench";
    fs::remove_all(temp);
    const std::string site = (temp / "site").string();
    const std::string out = (temp / "out").string();
    const std::string exportCommand = std::string(VORMIX_EXPORT) + " --web " + site + " --engine " VORMIX_WEB_ENGINE
                                      " " VORMIX_EXAMPLE_DIR " >/dev/null";
    if (std::system(exportCommand.c_str()) != 0) {
        state.SkipWithError("vormix-export failed");
        return;
    }
    for (auto _ : state) {
        const std::string play = "node " VORMIX_PLAY_SCRIPT " " + site + " " + out + " --fixed";
        if (std::system(play.c_str()) != 0) {
            state.SkipWithError("the page did not play the show");
            return;
        }
        const std::string result = readAll(fs::path(out) / "result.json");
        const double seconds = jsonNumber(result, "drawingSeconds");
        webFps = jsonNumber(result, "drawn") / seconds;
        firstFrameMs = jsonNumber(result, "firstFrameMs");
        state.SetIterationTime(seconds);
    }
    state.counters["fps"] = webFps;
    state.counters["click_to_first_frame_ms"] = firstFrameMs;
    state.counters["folder_MB"] = folderBytes(site) / 1e6;
    state.counters["engine_MB"] =
        (fs::file_size(fs::path(site) / "vormix.wasm") + fs::file_size(fs::path(site) / "vormix.js")) / 1e6;
    fs::remove_all(temp);
}

void BM_DesktopPlayer(benchmark::State& state)
{
    openExampleShow();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kShowFrames; ++frame)
            effect.DrawGLScene(gridTime(frame, kSeekGridFps));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        desktopFps = kShowFrames / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["fps"] = desktopFps;
    state.counters["web_over_desktop"] = desktopFps > 0 ? webFps / desktopFps : 0;
}

}  // namespace

BENCHMARK(BM_WebPlayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DesktopPlayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
