// The music decoders on any bytes, the way the player uses them: open, read,
// seek into the music and back. Nothing may read out of bounds, hang or give
// more frames than asked for.
#include "audio/musicdecode.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Enough to pass a format's first blocks without rendering whole songs.
constexpr size_t kChunkFrames = 4096;
constexpr int kChunks = 8;
constexpr uint64_t kSeekFrame = 20000;

// One file for every input, named as MP3 so that bytes no signature claims
// still meet a decoder (mpg123 searches them for frames).
const std::string& inputPath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/vormix-fuzz-music-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        return std::string(folder) + "/input.mp3";
    }();
    return path;
}

void readSome(MusicDecoder& decoder, std::vector<int16_t>& samples)
{
    for (int i = 0; i < kChunks; ++i) {
        const size_t got = decoder.read(samples.data(), kChunkFrames);
        if (got > kChunkFrames)
            std::abort();
        if (got == 0)
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(inputPath().c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    OpenedMusic music = openMusic(inputPath());
    if (!music.decoder) {
        if (music.error.empty())
            std::abort();
        return 0;
    }
    const MusicFormat format = music.decoder->format();
    if (format.rate < 1 || format.channels < 1 || format.channels > 8)
        std::abort();
    std::vector<int16_t> samples(kChunkFrames * static_cast<size_t>(format.channels));
    readSome(*music.decoder, samples);
    music.decoder->seek(kSeekFrame);
    readSome(*music.decoder, samples);
    music.decoder->seek(0);
    readSome(*music.decoder, samples);
    return 0;
}
