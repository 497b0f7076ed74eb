// vormix-capture: renders the show of data/ frame by frame, with the demo
// clock stepped exactly, to a Y4M stream, PNG files or a video that ffmpeg
// encodes, and writes the soundtrack to a WAV file before the first frame.
#include "capture_options.h"
#include "ffmpeg_output.h"
#include "frames/frame_reader.h"
#include "frames/frame_sink.h"
#include "progress.h"
#include "output/soundtrack.h"

#include "app/main.h"
#include "app/startup.h"
#include "base/report.h"
#include "base/showpaths.h"
#include "base/showtime.h"
#include "base/stopsignal.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"
#include "timeline/seek.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// A window that is already open is given back too.
[[noreturn]] void failSetup(const std::string& file, const std::string& what)
{
    reportError(file, what);
    SDL_Quit();
    std::exit(2);
}

// SIGTERM or Ctrl-C: nothing incomplete is left under its final name.
[[noreturn]] void failStopped(int frames)
{
    reportError("", "stopped by a signal after " + std::to_string(frames) + " frames; the capture is incomplete");
    SDL_Quit();
    std::exit(1);
}

void stopIfRequested()
{
    if (stopRequested())
        failStopped(0);
}

// Where the capture stops: --duration after the start, or else the script's
// end line as the parser reads it; a show with neither would be captured for ever.
int captureBound(const CaptureOptions& options)
{
    if (options.durationMs)
        return static_cast<int>(std::min<int64_t>(int64_t{options.startMs} + *options.durationMs, INT32_MAX));
    if (const std::optional<int32_t> end = script.endTime())
        return *end;
    failSetup(kScriptPath, "the show has no \"end\"; give --duration");
}

// The player's start-up, in the player's order, but always in a window: a
// capture must not switch the user's screen mode. Without a display it draws
// off screen, where SDL would end up anyway, without first trying the other
// drivers, which print failures of their own.
void startShow(const CaptureOptions& options)
{
    if (missingDisplay())
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    StartOptions start;
    start.forceWindow = true;
    start.showFolder = options.showFolder;
    startup::init(start);
}

// The frames whose show time lies before endMs.
int framesBefore(int endMs, int fps)
{
    return static_cast<int>(firstFrameAtOrAfter(std::max(endMs, 0), fps));
}

// The frames that a capture from 0 would have before the start; the show is
// put where that capture has it when it draws the first frame after them.
int skipToStart(const CaptureOptions& options)
{
    const int first = framesBefore(options.startMs, options.fps);
    if (options.startMs > 0)
        if (const std::optional<std::string> why = startPastEnd(gridTime(first, options.fps)))
            failSetup("", *why);
    if (first > 0)
        seekShow(gridTime(first, options.fps), options.fps);
    return first;
}

// A stretch without a frame would be a video of nothing, reported as success.
void refuseEmptyDuration(const CaptureOptions& options, int first, int bound)
{
    if (options.durationMs && framesBefore(bound, options.fps) <= first)
        failSetup("", "--duration " + secondsText(*options.durationMs) + " s holds no frame at " +
                  std::to_string(options.fps) + " frames a second");
}

void makePngFolder(const CaptureOptions& options)
{
    if (options.pngFolder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(options.pngFolder, error);
    if (error)
        failSetup(options.pngFolder, error.message());
}

// Where the soundtrack is written: as the options say, or a temporary file
// for ffmpeg alone.
SoundtrackFile soundtrackFile(const CaptureOptions& options)
{
    const std::string path = resolveWavPath(options);
    if (!path.empty())
        return {path, false};
    const std::string name = "vormix-capture-" + std::to_string(getpid()) + ".wav";
    return {(std::filesystem::temp_directory_path() / name).string(), true};
}

std::unique_ptr<FrameSink> openSink(const CaptureOptions& options, const SoundtrackFile& wav)
{
    if (!options.outputPath.empty())
        return startFfmpeg(options.outputPath, wav, options.fps);
    if (!options.pngFolder.empty())
        return makePngSink(options.pngFolder);
    return makeY4mSink(stdout, "standard output", options.fps);
}

// Frames on the capture's own clock from frame `first` until the engine marks
// the show as over (the frame that meets "end" is not written), with
// --duration the bound is reached, or a stop signal comes.
int captureFrames(const CaptureOptions& options, int first, int bound, FrameSink& sink, Progress& progress)
{
    FrameReader reader(sink);
    int frames = 0;
    while (!stopRequested()) {
        const int now = gridTime(int64_t{first} + frames, options.fps);
        if (options.durationMs && now >= bound)
            break;
        if (effect.DrawGLScene(now) == ShowProgress::Ended)
            break;
        reader.read();
        ++frames;
        progress.update(frames);
        SDL_PumpEvents();
    }
    reader.finish();
    return frames;
}

// The folder that must hold the show's data, as the user named it.
std::string dataFolder(const CaptureOptions& options)
{
    return options.showFolder.empty() ? kDataFolder : options.showFolder + "/" + kDataFolder;
}

}  // namespace

int main(int argc, char** argv)
{
    setMessagePrefix("vormix-capture");
    CaptureOptions options = parseCaptureOptions(argc, argv);
    if (!std::filesystem::is_directory(dataFolder(options)))
        failSetup(dataFolder(options), "no such folder (run vormix-capture in a show's folder, or name it)");
    if (!options.showFolder.empty())
        anchorOutputPaths(options);
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is reported as a failed write
    // Nothing is played while capturing; the soundtrack goes to the WAV file.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    startShow(options);
    stopIfRequested();
    const int bound = captureBound(options);
    const int first = skipToStart(options);
    refuseEmptyDuration(options, first, bound);
    // The soundtrack is complete before the first frame, so whatever reads
    // the frames can read it too.
    makePngFolder(options);
    const SoundtrackFile wav = soundtrackFile(options);
    const ShowMusic music = openShowMusic(einit.soundEnabled);
    if (!music.decoder)
        reportWarning("", music.absence + "; the soundtrack is silence");
    writeSoundtrack(wav.path, music.decoder.get(), first, std::max(framesBefore(bound, options.fps) - first, 0),
                    options.fps);
    stopIfRequested();
    const std::unique_ptr<FrameSink> sink = openSink(options, wav);
    Progress progress(bound, options.fps, first);
    const int frames = captureFrames(options, first, bound, *sink, progress);
    if (stopRequested()) {
        sink->abandon();
        progress.finish(frames);
        failStopped(frames);
    }
    sink->finish();
    progress.finish(frames);
    // A stop that comes while ffmpeg still writes out the video ends it too.
    if (stopRequested())
        failStopped(frames);
    engine.quit();
}
