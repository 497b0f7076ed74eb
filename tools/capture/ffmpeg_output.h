// Encoding the captured frames and the soundtrack into one video file with
// ffmpeg, started as a child process with the frames on a pipe.
#pragma once

#include "frames/frame_sink.h"

#include <memory>
#include <optional>
#include <string>

// The video and audio encoders for the container that the file name's ending
// asks for (".mp4", ".mkv" or ".webm"); nothing for any other ending.
struct VideoFormat {
    const char* videoCodec;
    const char* audioCodec;
};
std::optional<VideoFormat> videoFormatFor(const std::string& path);

// The soundtrack that ffmpeg reads: a file that stays, or one that is ffmpeg's
// alone, removed from the file system as ffmpeg starts and read through an
// inherited descriptor, so that no way out leaves it behind.
struct SoundtrackFile {
    std::string path;
    bool temporary = false;
};

// Starts ffmpeg from PATH, reading Y4M frames at `fps` from the returned sink
// and the soundtrack from `wav`, writing `outputPath` in 4:2:0, which every
// player opens. Ends the program with status 2 and one line when ffmpeg
// cannot be started. Finishing the sink waits for ffmpeg and ends the
// program with status 1 when it failed. ffmpeg writes under a temporary name
// beside `outputPath`, which the video takes only once it is complete;
// abandoning the sink, or a stop request while it finishes, ends ffmpeg at
// once and removes it.
std::unique_ptr<FrameSink> startFfmpeg(const std::string& outputPath, const SoundtrackFile& wav, int fps);
