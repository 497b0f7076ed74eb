// CPU time to decode about a minute of music per format through the music
// library's decode path, beside the command-line decoder built on the same
// library, run in the same process run; "ratio" is ours over the peer's.
#include "fixtures.h"
#include "audio/musicdecode.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Measures the CPU time of decoding in this process against that of a peer program run as a child.
// The fixtures are made on first use; each benchmark then gives compare a path, a number of passes
// and a peer command. The library's side includes opening the file on each pass, and the peer's
// includes its program start-up.
constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr double kSeconds = 60.0;
// Twelve passes come to about 58.8 s, close to the minute of the other formats.
constexpr int kItPasses = 12;  // test.it lasts 4.9 s

double cpuSeconds(const rusage& usage)
{
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ownCpuSeconds()
{
    // RUSAGE_SELF covers all threads of this process but not its children, so the peer's work
    // stays out of our figure.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

// Runs a program with its output to /dev/null; returns the CPU time it used.
double peerCpuSeconds(const std::vector<std::string>& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        // execvp finds the end of the arguments by this null. The other pointers borrow from
        // command, which outlives the call.
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which sees the 127 and throws.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child; RUSAGE_CHILDREN would add up the earlier peers as
    // well.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " failed");
    return cpuSeconds(usage);
}

// Keeps all samples in memory. The buffer is sized for kChannels, so the path must be one that
// decodes to stereo, as modules do.
std::vector<int16_t> decodeWhole(const std::string& path)
{
    OpenedMusic music = openMusic(path);
    if (!music.decoder)
        throw std::runtime_error(path + ": " + music.error);
    std::vector<int16_t> pcm;
    std::vector<int16_t> chunk(4096 * kChannels);
    // read counts frames, not samples: 4096 frames are 8192 values to append. Zero ends the loop.
    while (const size_t got = music.decoder->read(chunk.data(), 4096))
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got * kChannels);
    return pcm;
}

size_t decodeAndDrop(const std::string& path)
{
    OpenedMusic music = openMusic(path);
    if (!music.decoder)
        throw std::runtime_error(path + ": " + music.error);
    // Sized from the decoder's own channel count, so mono and stereo files both fit.
    std::vector<int16_t> chunk(4096 * music.decoder->format().channels);
    size_t frames = 0;
    while (const size_t got = music.decoder->read(chunk.data(), 4096)) {
        benchmark::DoNotOptimize(chunk.data());
        frames += got;
    }
    return frames;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A minute of the example soundtrack, as MP3 and Ogg Vorbis, made once.
struct Music {
    // Must stay above mp3 and ogg: members are initialised in declaration order, and those two
    // build their paths from it.
    std::string folder = (std::filesystem::temp_directory_path() / "vormix-audio-bench").string();
    std::string xm = std::string(VORMIX_SOURCE_DIR) + "/examples/data/soundtrack.xm";
    std::string it = std::string(VORMIX_CORPUS) + "/music/test.it";
    std::string mp3 = folder + "/minute.mp3";
    std::string ogg = folder + "/minute.ogg";

    Music()
    {
        std::filesystem::create_directories(folder);
        const std::vector<int16_t> rendered = decodeWhole(xm);
        std::vector<int16_t> minute(static_cast<size_t>(kSeconds * kRate) * kChannels);
        // The index wraps, so a rendering shorter than the minute's 5,760,000 samples starts over
        // and a longer one is cut. It needs at least one sample.
        for (size_t i = 0; i < minute.size(); ++i)
            minute[i] = rendered[i % rendered.size()];
        writeFile(mp3, encodeMp3(minute, kRate, kChannels));
        writeFile(ogg, encodeOggVorbis(minute, kRate, kChannels));
    }
    ~Music() { std::filesystem::remove_all(folder); }
};

const Music& music()
{
    // Built on the first call, while a benchmark is still preparing compare's arguments, so
    // rendering and encoding fall outside the timed span. The folder is removed when the static is
    // destroyed at exit.
    static const Music made;
    return made;
}

// Each iteration decodes with the library (timed) and runs the peer once.
void compare(benchmark::State& state, const std::string& path, int passes, const std::vector<std::string>& peer)
{
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        const double start = ownCpuSeconds();
        for (int pass = 0; pass < passes; ++pass)
            benchmark::DoNotOptimize(decodeAndDrop(path));
        const double used = ownCpuSeconds() - start;
        // The clock was read before the peer starts, so only our passes count as the iteration's
        // time.
        state.SetIterationTime(used);
        ours += used;
        theirs += peerCpuSeconds(peer);
    }
    // The sum is divided by the iterations, giving the peer's mean per iteration.
    state.counters["peer_ms"] = benchmark::Counter(theirs * 1000.0, benchmark::Counter::kAvgIterations);
    // Both sums cover the same iterations, so no averaging is needed: 300 ms against 400 ms gives
    // 0.75.
    state.counters["ratio"] = ours / theirs;
}

void Mp3(benchmark::State& state)
{
    compare(state, music().mp3, 1, {"mpg123", "-q", "-O", "/dev/null", music().mp3});
}

void OggVorbis(benchmark::State& state)
{
    compare(state, music().ogg, 1, {"oggdec", "-Q", "-o", "/dev/null", music().ogg});
}

// The same rendering on both sides: 48 kHz, 16-bit stereo, no dither.
void ModuleXm(benchmark::State& state)
{
    compare(state, music().xm, 1,
            {"openmpt123", "--quiet", "--batch", "--stdout", "--no-float", "--dither", "0", music().xm});
}

void ModuleIt(benchmark::State& state)
{
    // The peer's repeat count excludes the first playing, so 11 repeats match our 12 passes.
    compare(state, music().it, kItPasses,
            {"openmpt123", "--quiet", "--batch", "--stdout", "--no-float", "--dither", "0", "--repeat",
             std::to_string(kItPasses - 1), music().it});
}

}  // namespace

// Manual time makes the value given to SetIterationTime the reported one, and it also decides how
// many iterations run.
BENCHMARK(Mp3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OggVorbis)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ModuleXm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ModuleIt)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
