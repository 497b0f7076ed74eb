#include "output/soundtrack.h"

#include "output/wav_writer.h"

#include "assets/dir.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Sample frames up to the start of video frame `frame`, rounded down.
uint64_t samplesBefore(int64_t frame, int rate, int fps)
{
    return static_cast<uint64_t>(std::max<int64_t>(frame, 0)) * rate / fps;
}

// Reads the music one video frame's worth at a time, counted from its start.
// A module's samples depend, in the last bit, on where the decoder's reads
// begin and end; reading along the same boundaries gives a capture from a
// later frame the very samples of a capture from 0. The decoders' own seek
// does not: a module lands on a row and renders on from there.
class PacedMusic {
public:
    PacedMusic(MusicDecoder& decoder, int fps) : decoder_(decoder), rate_(decoder.format().rate), fps_(fps) {}

    size_t read(int16_t* out, size_t frames)
    {
        const uint64_t boundary = samplesBefore(videoFrame_ + 1, rate_, fps_);
        const size_t got = decoder_.read(out, static_cast<size_t>(std::min<uint64_t>(frames, boundary - position_)));
        position_ += got;
        if (position_ == boundary)
            ++videoFrame_;
        return got;
    }

    // Decodes and drops the music before video frame `frame`.
    void skipTo(int64_t frame)
    {
        const size_t perFrame = static_cast<size_t>(rate_ / fps_ + 1);
        std::vector<int16_t> scratch(perFrame * static_cast<size_t>(decoder_.format().channels));
        while (videoFrame_ < frame)
            if (read(scratch.data(), perFrame) == 0)
                return;
    }

private:
    MusicDecoder& decoder_;
    int rate_;
    int fps_;
    int64_t videoFrame_ = 0;  // the one that the next sample belongs to
    uint64_t position_ = 0;   // sample frames read
};

}  // namespace

ShowMusic openShowMusic(bool soundEnabled)
{
    const std::optional<std::string> path = showMusicPath();
    if (!path)
        return {nullptr, "the show has no music"};
    if (!soundEnabled)
        return {nullptr, "the script switches sound off"};
    OpenedMusic opened = openMusic(*path);
    if (!opened.decoder)
        return {nullptr, *path + ": " + opened.error};
    return {std::move(opened.decoder), ""};
}

void writeSoundtrack(const std::string& wavPath, MusicDecoder* music, int first, int videoFrames, int fps)
{
    // Rounded as for a capture from 0, so that the stretch from `first` is the
    // same samples in both.
    const auto framesAt = [&](int rate) {
        return samplesBefore(int64_t{first} + videoFrames, rate, fps) - samplesBefore(first, rate, fps);
    };
    if (!music) {
        writeWav(wavPath, kSilenceRate, kSilenceChannels, [](int16_t*, size_t) { return size_t{0}; },
                 framesAt(kSilenceRate));
        return;
    }
    const MusicFormat format = music->format();
    PacedMusic paced(*music, fps);
    paced.skipTo(first);
    writeWav(wavPath, format.rate, format.channels,
             [&paced](int16_t* out, size_t count) { return paced.read(out, count); }, framesAt(format.rate));
}
