// vormix-capture: renders the show of data/ frame by frame, with the demo
// clock stepped exactly, to a Y4M stream, PNG files or a video that ffmpeg
// encodes, and writes the soundtrack to a WAV file before the first frame.
#include "capture_options.h"
#include "ffmpeg_output.h"
#include "frame_reader.h"
#include "frame_sink.h"
#include "progress.h"
#include "soundtrack.h"

#include "runtime/init.h"
#include "runtime/main.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// A window that is already open is given back too.
[[noreturn]] void failSetup(const std::string& what)
{
    std::fprintf(stderr, "vormix-capture: %s\n", what.c_str());
    SDL_Quit();
    std::exit(2);
}

int showTimeOfFrame(int frame, int fps)
{
    return static_cast<int>(static_cast<int64_t>(frame) * 1000 / fps);
}

// Where the capture stops: --duration, or else the script's end line as the
// parser reads it; a show with neither would be captured for ever.
int captureBound(const CaptureOptions& options)
{
    if (options.durationMs)
        return *options.durationMs;
    if (const std::optional<int32_t> end = script.endTime())
        return *end;
    failSetup("data/script.txt: the show has no \"end\"; give --duration");
}

// The player's start-up, in the player's order, but always in a window: a
// capture must not switch the user's screen mode.
void startShow()
{
    StartOptions start;
    start.forceWindow = true;
    einit.init(start);
}

// The frames whose show time lies before endMs.
int framesBefore(int endMs, int fps)
{
    return static_cast<int>((static_cast<int64_t>(std::max(endMs, 0)) * fps + 999) / 1000);
}

void makePngFolder(const CaptureOptions& options)
{
    if (options.pngFolder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(options.pngFolder, error);
    if (error)
        failSetup(options.pngFolder + ": " + error.message());
}

std::unique_ptr<FrameSink> openSink(const CaptureOptions& options)
{
    if (!options.outputPath.empty())
        return startFfmpeg(options.outputPath, resolveWavPath(options), options.fps);
    if (!options.pngFolder.empty())
        return makePngSink(options.pngFolder);
    return makeY4mSink(stdout, "standard output", options.fps);
}

// Frames on the capture's own clock until the engine marks the show as over
// (the frame that meets "end" is not written) or --duration is reached.
int captureFrames(const CaptureOptions& options, FrameSink& sink, Progress& progress)
{
    FrameReader reader(sink);
    int frames = 0;
    for (;;) {
        const int now = showTimeOfFrame(frames, options.fps);
        if (options.durationMs && now >= *options.durationMs)
            break;
        effect.DrawGLScene(now);
        if (engine.ended)
            break;
        reader.read();
        ++frames;
        progress.update(frames);
        SDL_PumpEvents();
    }
    reader.finish();
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    const CaptureOptions options = parseCaptureOptions(argc, argv);
    if (!std::filesystem::is_directory("data"))
        failSetup("data: no such folder (run vormix-capture in a show's folder)");
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is reported as a failed write
    // Nothing is played while capturing; the soundtrack goes to the WAV file.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    startShow();
    const int bound = captureBound(options);
    // The soundtrack is complete before the first frame, so whatever reads
    // the frames can read it too.
    makePngFolder(options);
    writeSoundtrack(resolveWavPath(options), framesBefore(bound, options.fps), options.fps);
    const std::unique_ptr<FrameSink> sink = openSink(options);
    Progress progress(bound, options.fps);
    const int frames = captureFrames(options, *sink, progress);
    sink->finish();
    progress.finish(frames);
    engine.quit();
}
