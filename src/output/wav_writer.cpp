/*
 * Writes a header with the final sizes, then the samples chunk by chunk, so the length is fixed
 * before the first pull and silence makes up what the music lacks. The bytes go to a part file
 * that is renamed over the target at the end; a stop or a failed write removes it, while a stream
 * is written directly and not removed.
 */
#include "output/wav_writer.h"

#include "base/stdiofile.h"
#include "base/stopsignal.h"
#include "output/finished_file.h"
#include "output/write_failure.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// Lowest byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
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
    // This size leaves out the 8 bytes up to its own end: 36 of the 44 header bytes remain, plus
    // the data.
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

void writeWav(const std::string& path, int rate, int channels, const PcmPull& pull, uint64_t frames)
{
    const FinishedFile finished = finishedFileFor(path);
    const std::string partPath = finished.stream ? finished.target : partPathFor(finished.target);
    const auto discard = [&]() {
        if (!finished.stream)
            std::remove(partPath.c_str());
    };
    // Removing the part file may change errno, which failWrite reports. failWrite does not return,
    // so the code after a fail() runs only on success.
    const auto fail = [&]() {
        const int error = errno;
        discard();
        errno = error;
        failWrite(path);
    };
    File file(std::fopen(partPath.c_str(), "wb"));
    if (!file)
        failWrite(path);
    const uint64_t frameBytes = static_cast<uint64_t>(channels) * 2;
    // Rounded down to whole frames so that both sizes fit in 32 bits: stereo stops at 4294967259 /
    // 4 = 1073741814 frames.
    frames = std::min(frames, kMaxDataBytes / frameBytes);
    const std::vector<uint8_t> header = wavHeader(rate, channels, static_cast<uint32_t>(frames * frameBytes));
    if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size())
        fail();

    std::vector<int16_t> buffer(kChunkFrames * channels);
    bool musicLeft = true;
    for (uint64_t written = 0; written < frames;) {
        if (stopRequested()) {
            file.reset();
            discard();
            return;
        }
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kChunkFrames, frames - written));
        size_t got = musicLeft ? pull(buffer.data(), want) : 0;
        // The first empty pull ends the music for good. A short one is written as it is, and the
        // next round asks for more.
        if (got == 0) {
            musicLeft = false;
            std::fill(buffer.begin(), buffer.end(), 0);
            got = want;
        }
        // WAV is little-endian, as is every machine this runs on.
        if (std::fwrite(buffer.data(), frameBytes, got, file.get()) != got)
            fail();
        written += got;
    }
    // Buffered bytes may fail to reach the file only now, so both results are checked before the
    // rename; release() keeps `file` from closing it twice.
    if (std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0)
        fail();
    if (!finished.stream && std::rename(partPath.c_str(), finished.target.c_str()) != 0)
        fail();
}
