// The soundtrack for the web: the samples vormix-capture writes to its WAV,
// compressed by ffmpeg, which the browser decodes for itself.
#pragma once

#include "output/soundtrack.h"

#include <filesystem>
#include <optional>
#include <string>

// The soundtrack's name in the export.
std::string soundtrackName(bool lossless);

// Renders `frames` frames at 60 a second of `music` from the show's start
// into a WAV file in `scratch`, and has ffmpeg compress it into
// scratch/soundtrackName(lossless): Ogg Vorbis, or FLAC when `lossless`.
// What went wrong with ffmpeg, nothing when the file is there. A stop
// request ends the rendering or ffmpeg at once and fails it.
std::optional<std::string> encodeSoundtrack(MusicDecoder& music, int frames, bool lossless,
                                            const std::filesystem::path& scratch);
