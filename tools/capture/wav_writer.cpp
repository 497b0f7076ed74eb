/*
 * Writes 16-bit PCM that a callback supplies into a WAV file. The length is not known until the
 * callback has run, so writeWav first puts down a header with a data size of 0, then copies the
 * samples in chunks, and at the end goes back to write the header again with the real size. The
 * output must therefore be seekable.
 */
#include "wav_writer.h"

#include "frame_sink.h"

#include "runtime/stdiofile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lowest byte first: 44100, which is 0xAC44, comes out in four bytes as 44 AC 00 00.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> wavHeader(int rate, int channels, uint32_t dataBytes)
{
    std::vector<uint8_t> h;
    const auto tag = [&h](const char* t) { h.insert(h.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and size, so of the 44 header bytes 36 count.
    putLe(h, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLe(h, 16, 4);
    putLe(h, 1, 2);  // PCM
    putLe(h, static_cast<uint32_t>(channels), 2);
    putLe(h, static_cast<uint32_t>(rate), 4);
    putLe(h, static_cast<uint32_t>(rate * channels * 2), 4);
    putLe(h, static_cast<uint32_t>(channels * 2), 2);
    putLe(h, 16, 2);
    tag("data");
    putLe(h, dataBytes, 4);
    return h;
}

constexpr size_t kChunkFrames = 4096;
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;  // RIFF sizes are 32-bit

}  // namespace

void writeWav(const std::string& path, int rate, int channels, const PcmPull& pull, uint64_t maxFrames)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        failWrite(path);
    std::vector<uint8_t> header = wavHeader(rate, channels, 0);
    if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size())
        failWrite(path);

    const uint64_t frameBytes = static_cast<uint64_t>(channels) * 2;
    // Keeps the 32-bit sizes in the header from wrapping: stereo, at 4 bytes a frame, stops at
    // 1073741814 frames.
    maxFrames = std::min(maxFrames, kMaxDataBytes / frameBytes);
    std::vector<int16_t> buffer(kChunkFrames * channels);
    uint64_t written = 0;
    while (written < maxFrames) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kChunkFrames, maxFrames - written));
        const size_t got = pull(buffer.data(), want);
        if (got == 0)
            break;
        // WAV is little-endian, as is every machine this runs on.
        if (std::fwrite(buffer.data(), frameBytes, got, file.get()) != got)
            failWrite(path);
        written += got;
    }
    // The header has the same length whatever the size in it, so it covers the first one exactly
    // and leaves the samples alone.
    header = wavHeader(rate, channels, static_cast<uint32_t>(written * frameBytes));
    if (std::fseek(file.get(), 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file.get()) != header.size() || std::fflush(file.get()) != 0)
        failWrite(path);
}
