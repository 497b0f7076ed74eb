// vormix-capture: renders the show of data/ frame by frame, with the demo
// clock stepped exactly, to a Y4M stream or PNG files, and writes the
// soundtrack to a WAV file beside them.
#include "capture_options.h"
#include "frame_sink.h"
#include "progress.h"
#include "soundtrack.h"

#include "runtime/camera.h"
#include "runtime/init.h"
#include "runtime/main.h"
#include "runtime/timer.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"

#include <GL/gl.h>
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

struct Session {
    CaptureOptions options;
    std::unique_ptr<FrameSink> sink;
    std::unique_ptr<Progress> progress;
    int frames = 0;
    bool finished = false;
};

// Reached through atexit as well: the script's "end" leaves through exit(0).
std::unique_ptr<Session> session;

[[noreturn]] void failSetup(const std::string& what)
{
    std::fprintf(stderr, "vormix-capture: %s\n", what.c_str());
    std::exit(2);
}

int showTimeOfFrame(int frame, int fps)
{
    return static_cast<int>(static_cast<int64_t>(frame) * 1000 / fps);
}

// The start time of the first scene line that ends the show, if any.
std::optional<int> scriptEndTime()
{
    for (size_t i = 0; i < script.sceneLines.size(); ++i) {
        std::istringstream tokens(script.sceneLines[i]);
        std::string token;
        tokens >> token;  // the start time
        while (tokens >> token)
            if (token == "end")
                return script.sceneTimes[i];
    }
    return std::nullopt;
}

void finishCapture()
{
    if (!session || !session->sink || session->finished)
        return;
    session->finished = true;
    session->sink->finish();
    const int showMs = showTimeOfFrame(session->frames, session->options.fps);
    session->progress->finish(session->frames, showMs);
    writeSoundtrack(resolveWavPath(session->options), showMs);
}

// The player's start-up, in the player's order, but always in a window: a
// capture must not switch the user's screen mode.
void startShow()
{
    einit.setDefaults();
    script.init("data/script.txt");
    einit.windowed = true;
    einit.window();
    einit.opengl();
    camera.init();
    einit.dir();
    timer.init();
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

}  // namespace

int main(int argc, char** argv)
{
    const CaptureOptions options = parseCaptureOptions(argc, argv);
    if (!std::filesystem::is_directory("data"))
        failSetup("data: no such folder (run vormix-capture in a show's folder)");
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is reported as a failed write
    // Nothing is played while capturing; the soundtrack goes to the WAV file.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    session = std::make_unique<Session>();
    session->options = options;
    std::atexit(finishCapture);
    startShow();

    const std::optional<int> endMs = options.durationMs ? options.durationMs : scriptEndTime();
    if (!endMs)
        failSetup("data/script.txt: the show has no \"end\"; give --duration");
    session->sink = openSink(options);
    session->progress = std::make_unique<Progress>(endMs);

    for (;;) {
        timer.now = showTimeOfFrame(session->frames, options.fps);
        if (options.durationMs && timer.now >= *options.durationMs)
            engine.quit();
        effect.DrawGLScene();
        session->sink->write(grabShownFrame());
        ++session->frames;
        session->progress->update(session->frames, timer.now);
        SDL_PumpEvents();
    }
}
