// Command line of vormix-capture.
#pragma once

#include <optional>
#include <string>

struct CaptureOptions {
    int fps = 60;
    std::optional<int> durationMs;  // stop here instead of at the script's end
    std::string pngFolder;          // empty: Y4M on standard output or to ffmpeg
    std::string outputPath;         // a video file that ffmpeg writes; empty: none
    std::string wavPath;            // empty: next to the frames (see resolveWavPath)
};

// Parses argv; on a bad command line prints usage and exits with status 2.
CaptureOptions parseCaptureOptions(int argc, char** argv);

// Where the soundtrack goes when --wav was not given.
std::string resolveWavPath(const CaptureOptions& options);
