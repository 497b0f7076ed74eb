// Looks for ffmpeg processes that a tool started and left behind.
#pragma once

#include <string>

// How many processes named ffmpeg run with `folder` as their working directory.
int ffmpegRunningIn(const std::string& folder);

// The PATH entry for a tool's environment under which it starts the slow
// stand-in (slow_ffmpeg.cpp) as ffmpeg.
std::string slowFfmpegFirstOnPath();
