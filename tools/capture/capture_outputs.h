// What a capture writes, made the same way by a capture in one process and by
// the join of its parts: the PNG folder, the soundtrack file and the sink of
// the frames.
#pragma once

#include "capture_options.h"
#include "ffmpeg_output.h"
#include "frames/frame_sink.h"

#include <memory>
#include <string>

// One line, status 2: the capture cannot start. A window already open is
// given back too.
[[noreturn]] void failSetup(const std::string& file, const std::string& what);

void makePngFolder(const CaptureOptions& options);

// Where the soundtrack is written: as the options say, or a temporary file
// for ffmpeg alone.
SoundtrackFile soundtrackFile(const CaptureOptions& options);

std::unique_ptr<FrameSink> openSink(const CaptureOptions& options, const SoundtrackFile& wav);

// SIGTERM or Ctrl-C: nothing incomplete is left under its final name.
[[noreturn]] void failStopped(int frames);
