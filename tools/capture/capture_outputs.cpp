/*
 * Chooses and prepares the outputs from the options, and ends the program with SDL shut down when
 * the setup fails or a signal stops the capture.
 */
#include "capture_outputs.h"

#include "base/report.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

void failSetup(const std::string& file, const std::string& what)
{
    reportError(file, what);
    SDL_Quit();
    std::exit(2);
}

void failStopped(int frames)
{
    reportError("", "stopped by a signal after " + std::to_string(frames) + " frames; the capture is incomplete");
    SDL_Quit();
    std::exit(1);
}

void makePngFolder(const CaptureOptions& options)
{
    if (options.pngFolder.empty())
        return;
    // The error_code overload reports a failure instead of throwing; a folder that already exists
    // is no error.
    std::error_code error;
    std::filesystem::create_directories(options.pngFolder, error);
    if (error)
        failSetup(options.pngFolder, error.message());
}

SoundtrackFile soundtrackFile(const CaptureOptions& options)
{
    const std::string path = resolveWavPath(options);
    if (!path.empty())
        return {path, false};
    // The process id keeps captures running side by side from sharing a file. The true below marks
    // it temporary, and startFfmpeg then unlinks it once opened.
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
