// The soundtrack as a 16-bit PCM WAV file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Pulls up to `frames` interleaved frames into `out`; returns how many it gave, 0 at the end.
using PcmPull = std::function<size_t(int16_t* out, size_t frames)>;

// Writes exactly `frames` frames: what `pull` gives, then silence. The file
// appears under `path` only when it is complete, so a reader never sees a
// partial or an earlier one; a stop signal leaves no file. A device or pipe
// is written as it stands. Ends the program with status 1 when writing fails.
void writeWav(const std::string& path, int rate, int channels, const PcmPull& pull, uint64_t frames);
