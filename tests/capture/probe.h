// What ffprobe says of a video file.
#pragma once

#include <string>

struct Durations {
    double video = -1;  // seconds; -1 when the file has no such stream or, as Matroska, keeps none
    double audio = -1;
    std::string pixelFormat;  // of the video stream
    std::string videoCodec;
    std::string audioCodec;
};

Durations streamDurations(const std::string& path);
