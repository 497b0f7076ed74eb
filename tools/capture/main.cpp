// vormix-capture: renders the show of data/ frame by frame, with the demo
// clock stepped exactly, to a Y4M stream, PNG files or a video that ffmpeg
// encodes, and writes the soundtrack to a WAV file before the first frame.
#include "capture_jobs.h"
#include "capture_join.h"
#include "capture_options.h"
#include "capture_outputs.h"
#include "capture_part.h"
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

// Frames on the capture's own clock from frame `first` until the engine marks
// the show as over (the frame that meets "end" is not written), with
// --duration the bound is reached, the frame `endFrame` is reached, or a stop
// signal comes. Says how many were written and whether the show ended.
struct Captured {
    int frames = 0;
    bool showEnded = false;
};

Captured captureFrames(const CaptureOptions& options, int first, int bound, std::optional<int64_t> endFrame,
                       FrameSink& sink, Progress* progress)
{
    FrameReader reader(sink);
    Captured captured;
    while (!stopRequested()) {
        const int64_t frame = int64_t{first} + captured.frames;
        const int now = gridTime(frame, options.fps);
        if ((options.durationMs && now >= bound) || (endFrame && frame >= *endFrame))
            break;
        if (effect.DrawGLScene(now) == ShowProgress::Ended) {
            captured.showEnded = true;
            break;
        }
        reader.read();
        ++captured.frames;
        if (progress)
            progress->update(captured.frames);
        SDL_PumpEvents();
    }
    reader.finish();
    return captured;
}

// The soundtrack of the frames [first, first + frames) of the grid.
void writeStretchSoundtrack(const std::string& wavPath, int first, int frames, int fps)
{
    const ShowMusic music = openShowMusic(einit.soundEnabled);
    if (!music.decoder)
        reportWarning("", music.absence + "; the soundtrack is silence");
    writeSoundtrack(wavPath, music.decoder.get(), first, std::max(frames, 0), fps);
}

// --part K/N: the K-th stretch, as the capture in one process has it, with
// its stretch of the soundtrack, to standard output. The last part goes on to
// the show's "end" as that capture does; a part that the show's "end" comes
// before holds no frame.
[[noreturn]] void capturePart(const CaptureOptions& options, int bound)
{
    const int first = skipToStart(options);
    refuseEmptyDuration(options, first, bound);
    const int end = framesBefore(bound, options.fps);
    PartHeader header = stretchOf(options.part->index, options.part->count, options.fps, first, end);
    const int64_t soundEnd = *header.endFrame;
    if (header.index == header.count && !options.durationMs)
        header.endFrame.reset();
    const bool endedBefore =
        header.firstFrame > first && seekShow(gridTime(header.firstFrame, options.fps), options.fps) == ShowProgress::Ended;
    stopIfRequested();
    const std::string wav = (std::filesystem::temp_directory_path() /
                             ("vormix-capture-part-" + std::to_string(getpid()) + ".wav"))
                                .string();
    writeStretchSoundtrack(wav, static_cast<int>(header.firstFrame), static_cast<int>(soundEnd - header.firstFrame),
                           options.fps);
    stopIfRequested();
    PartSink sink(stdout, "standard output", header, wav);
    std::remove(wav.c_str());
    Captured captured;
    if (!endedBefore)
        captured = captureFrames(options, static_cast<int>(header.firstFrame), bound, header.endFrame, sink, nullptr);
    if (stopRequested())
        failStopped(captured.frames);
    if (endedBefore || captured.showEnded)
        sink.showEnded();
    sink.finish();
    engine.quit();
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
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is reported as a failed write
    if (!options.joinParts.empty()) {
        catchStopSignals();
        joinParts(options.joinParts, options);
        return 0;
    }
    if (!std::filesystem::is_directory(dataFolder(options)))
        failSetup(dataFolder(options), "no such folder (run vormix-capture in a show's folder, or name it)");
    if (!options.showFolder.empty())
        anchorOutputPaths(options);
    if (!options.part)
        if (const std::optional<int> status = captureInJobs(options, argc, argv))
            return *status;
    // Nothing is played while capturing; the soundtrack goes to the WAV file.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    startShow(options);
    stopIfRequested();
    const int bound = captureBound(options);
    if (options.part)
        capturePart(options, bound);
    const int first = skipToStart(options);
    refuseEmptyDuration(options, first, bound);
    // The soundtrack is complete before the first frame, so whatever reads
    // the frames can read it too.
    makePngFolder(options);
    const SoundtrackFile wav = soundtrackFile(options);
    writeStretchSoundtrack(wav.path, first, framesBefore(bound, options.fps) - first, options.fps);
    stopIfRequested();
    const std::unique_ptr<FrameSink> sink = openSink(options, wav);
    Progress progress(bound, options.fps, first);
    const int frames = captureFrames(options, first, bound, std::nullopt, *sink, &progress).frames;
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
