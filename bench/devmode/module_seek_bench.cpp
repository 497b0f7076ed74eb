// Dev mode's step from a key that seeks back late in the music to the frame
// after it: the music moved, the show put at the time and its frame drawn.
// A 5-minute XM rendered ahead (as dev mode opens music) and the same XM
// streamed (as before rendering ahead, the baseline) beside an Ogg Vorbis of
// the very same samples, whose seek is cheap.
//   xvfb-run -a module_seek_bench
// The music plays through SDL's disk driver into /dev/null, in real time.
#include "fixtures.h"
#include "app/startup.h"
#include "audio/musicdecode.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "timeline/effect.h"
#include "timeline/seek.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kSongSeconds = 300;
constexpr int32_t kLateMs = 290000;
constexpr int32_t kBackMs = kLateMs - 10000;  // Shift+Left
// The rendering ahead of a 5-minute song takes a second or two here; an
// author seeks back long after it has finished.
constexpr auto kRenderAheadWait = std::chrono::seconds(8);

std::vector<int16_t> decodeWhole(const std::string& path)
{
    const OpenedMusic music = openMusic(path);
    std::vector<int16_t> pcm, chunk(4096 * 2);
    while (const size_t got = music.decoder->read(chunk.data(), 4096))
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * 2));
    return pcm;
}

const fs::path& folder()
{
    static const fs::path path = [] {
        const fs::path made = fs::temp_directory_path() / ("vormix-module-seek-bench-" + std::to_string(getpid()));
        fs::create_directories(made / "data");
        std::ofstream(made / "data" / "script.txt")
            << "Default !fullscreen\n@sync\n"
               "0 scene 1 track 1 duration 600.0 translate 0 0 -45 rotate 1 0 0 angle 0 to 36000 blend\n";
        std::ofstream(made / "song.xm", std::ios::binary) << longModule(kSongSeconds);
        const std::vector<int16_t> pcm = decodeWhole((made / "song.xm").string());
        std::ofstream(made / "song.ogg", std::ios::binary) << encodeOggVorbis(pcm, 48000, 2);
        return made;
    }();
    return path;
}

// The window and the script once; the music is opened by each benchmark.
void openShow()
{
    static const bool opened = [] {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        StartOptions start;
        start.showFolder = folder().string();
        start.forceWindow = true;
        start.dev = true;
        startup::init(start);
        return true;
    }();
    (void)opened;
}

void playAt(const std::string& music, bool renderAhead, int32_t ms)
{
    sound.exit();
    sound.renderAhead(renderAhead);
    sound.init((folder() / music).c_str());
    sound.seek(ms);
    sound.play();
    seekShow(ms);
}

// What dev mode does between the key and the frame after it.
void keyToFrame(int32_t ms)
{
    seekShow(ms);
    sound.seek(ms);
    effect.DrawGLScene(ms);
    glFinish();
}

std::map<std::string, double>& meanMs()
{
    static std::map<std::string, double> means;
    return means;
}

void seekBack(benchmark::State& state, const std::string& music, bool renderAhead, const std::string& name)
{
    openShow();
    playAt(music, renderAhead, kLateMs);
    if (renderAhead)
        std::this_thread::sleep_for(kRenderAheadWait);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        keyToFrame(kBackMs);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        total += took.count();
        state.PauseTiming();
        keyToFrame(kLateMs);
        state.ResumeTiming();
    }
    meanMs()[name] = total / static_cast<double>(state.iterations());
    state.counters["key_to_frame_ms"] = meanMs()[name];
    if (name != "ogg" && meanMs().count("ogg"))
        state.counters["over_ogg"] = meanMs()[name] / meanMs()["ogg"];
}

void BM_SeekBackOgg(benchmark::State& state)
{
    seekBack(state, "song.ogg", true, "ogg");
}

void BM_SeekBackXmRenderedAhead(benchmark::State& state)
{
    seekBack(state, "song.xm", true, "xm_ahead");
}

// As the player streams it, and dev mode did before rendering ahead.
void BM_SeekBackXmStreamed(benchmark::State& state)
{
    seekBack(state, "song.xm", false, "xm_streamed");
}

// What the caption asks four times a second while a module plays: its
// order and row late in the song, beside a frame of the show drawn there.
void BM_CaptionRowOverFrame(benchmark::State& state)
{
    openShow();
    playAt("song.xm", true, kLateMs);
    double rowMs = 0, frameMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sound.moduleRowAt(kLateMs));
        const auto found = std::chrono::steady_clock::now();
        effect.DrawGLScene(kLateMs);
        glFinish();
        const auto drawn = std::chrono::steady_clock::now();
        rowMs += std::chrono::duration<double, std::milli>(found - start).count();
        frameMs += std::chrono::duration<double, std::milli>(drawn - found).count();
    }
    state.counters["row_ms"] = rowMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / static_cast<double>(state.iterations());
    state.counters["row_over_frame"] = rowMs / frameMs;
}

}  // namespace

BENCHMARK(BM_CaptionRowOverFrame)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SeekBackOgg)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SeekBackXmRenderedAhead)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SeekBackXmStreamed)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    sound.exit();
    fs::remove_all(folder());
    return 0;
}
