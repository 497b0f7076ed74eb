// Command line of vormix-capture.
#pragma once

#include <optional>
#include <string>
#include <vector>

// --part K/N: the K-th (from 1) of N equal stretches of the capture's frames.
struct PartChoice {
    int index = 1;
    int count = 1;
};

struct CaptureOptions {
    int fps = 60;
    int startMs = 0;                // the first frame is the grid's first at or after this time
    std::optional<int> durationMs;  // stop this long after the start instead of at the script's end
    std::string showFolder;         // the folder that holds data/; empty: the working directory
    std::string pngFolder;          // empty: Y4M on standard output or to ffmpeg
    std::string outputPath;         // a video file that ffmpeg writes; empty: none
    std::string wavPath;            // empty: as resolveWavPath says
    int jobs = 0;                   // processes that render stretches; 0: one per core
    std::optional<PartChoice> part; // render one part, to standard output
    std::vector<std::string> joinParts;  // --join: the part files to put together
};

// Parses argv; on a bad command line prints usage and exits with status 2.
CaptureOptions parseCaptureOptions(int argc, char** argv);

// Where the soundtrack goes when --wav was not given: beside the frames, or
// nowhere (empty) for --output, whose video holds it.
std::string resolveWavPath(const CaptureOptions& options);

// The output paths made absolute from the working directory, so that they
// keep their meaning once the capture has moved into the show folder; the
// soundtrack's path is resolved in the same step.
void anchorOutputPaths(CaptureOptions& options);
