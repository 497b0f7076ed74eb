// vormix-capture: renders the show of data/ frame by frame, with the demo
// clock stepped exactly, to a Y4M stream or PNG files, and writes the
// soundtrack to a WAV file beside them.
#include "capture_options.h"
#include "frame_sink.h"
#include "progress.h"
#include "soundtrack.h"

#include "runtime/init.h"
#include "runtime/main.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"

#include <GL/gl.h>
#include <SDL.h>

#include <csignal>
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

// The frame just shown: the player draws into SDL's own framebuffer, so the
// buffer that reads see after the swap is that frame.
Frame grabShownFrame()
{
    Frame frame;
    frame.width = einit.screen ? einit.screen->w : einit.modeWidth;
    frame.height = einit.screen ? einit.screen->h : einit.modeHeight;
    frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    return frame;
}

std::unique_ptr<FrameSink> openSink(const CaptureOptions& options)
{
    if (options.pngFolder.empty())
        return makeY4mSink(stdout, "standard output", options.fps);
    std::error_code error;
    std::filesystem::create_directories(options.pngFolder, error);
    if (error)
        failSetup(options.pngFolder + ": " + error.message());
    return makePngSink(options.pngFolder);
}

// Frames on the capture's own clock until the engine marks the show as over
// (the frame that meets "end" is not written) or --duration is reached.
int captureFrames(const CaptureOptions& options, FrameSink& sink, Progress& progress)
{
    int frames = 0;
    for (;;) {
        const int now = showTimeOfFrame(frames, options.fps);
        if (options.durationMs && now >= *options.durationMs)
            return frames;
        effect.DrawGLScene(now);
        if (engine.ended)
            return frames;
        sink.write(grabShownFrame());
        ++frames;
        progress.update(frames, now);
        SDL_PumpEvents();
    }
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
    const std::unique_ptr<FrameSink> sink = openSink(options);
    Progress progress(bound);
    const int frames = captureFrames(options, *sink, progress);
    sink->finish();
    const int showMs = showTimeOfFrame(frames, options.fps);
    progress.finish(frames, showMs);
    writeSoundtrack(resolveWavPath(options), showMs);
    engine.quit();
}
