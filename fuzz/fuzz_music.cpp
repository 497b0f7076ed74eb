// The music decoders on any bytes, the way the player uses them: open, read,
// seek into the music and back. Nothing may read out of bounds, hang or give
// more frames than asked for.
#include "input_folder.h"
#include "audio/musicdecode.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Enough to pass a format's first blocks without rendering whole songs.
constexpr size_t kChunkFrames = 4096;
constexpr int kChunks = 8;
constexpr uint64_t kSeekFrame = 20000;

// Bytes that no signature claims meet the decoder their file's name ends
// in, as the player chooses: the input's last byte picks the name, so that
// modules of every format the module library knows come in too.
const std::string& inputPath(uint8_t pick)
{
    static const InputFolder folder("music");
    static const std::string paths[] = {folder.path() + "/input.mp3", folder.path() + "/input.ogg",
                                        folder.path() + "/input.xm", folder.path() + "/input.it"};
    return paths[pick % 4];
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
    const std::string& path = inputPath(size > 0 ? data[size - 1] : 0);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    OpenedMusic music = openMusic(path);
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
