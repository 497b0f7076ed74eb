/*
 * Decodes a music file to one run of interleaved samples and checks a device capture against it.
 * The capture may begin with silence of unknown length, so both comparisons start from its first
 * non-zero sample. One demands the whole music from its beginning and silence after it; the other
 * searches for the place in the music that the sound came from.
 */
#include "played_music.h"

#include "audio/musicdecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kChunkFrames = 4096;
// Long enough that no other stretch of the music looks alike.
constexpr size_t kMatchSamples = 2400;

bool isSilent(int16_t sample)
{
    return sample == 0;
}

// Gives samples.size() when all are zero or there are none, so callers must check the result
// before reading at it.
size_t firstSound(const std::vector<int16_t>& samples)
{
    return static_cast<size_t>(std::find_if_not(samples.begin(), samples.end(), isSilent) - samples.begin());
}

}  // namespace

std::vector<int16_t> decodeAll(const std::string& path)
{
    OpenedMusic music = openMusic(path);
    EXPECT_NE(music.decoder, nullptr) << path << ": " << music.error;
    std::vector<int16_t> pcm;
    if (!music.decoder)
        return pcm;
    const int channels = music.decoder->format().channels;
    std::vector<int16_t> chunk(kChunkFrames * channels);
    // The decoder counts frames, not samples, and 0 ends the loop; a short last chunk adds only
    // got * channels samples.
    while (const size_t got = music.decoder->read(chunk.data(), kChunkFrames))
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * channels));
    return pcm;
}

bool allSilent(const std::vector<int16_t>& samples)
{
    return std::all_of(samples.begin(), samples.end(), isSilent);
}

void expectPlayedExactlyThenSilent(const std::vector<int16_t>& captured, const std::vector<int16_t>& decoded)
{
    ASSERT_LT(firstSound(decoded), decoded.size()) << "the decoded music is silent";
    ASSERT_GE(firstSound(captured), firstSound(decoded)) << "nothing of the music was played";
    // If the music opens with 100 zeros and the capture's first sound is sample 5000, the music
    // began at 4900, so its own leading silence is compared too.
    const size_t start = firstSound(captured) - firstSound(decoded);
    ASSERT_GE(captured.size(), start + decoded.size()) << "the capture stops before the music ends";
    const auto played = captured.begin() + static_cast<std::ptrdiff_t>(start);
    // std::mismatch is not told where the capture ends; the size check above keeps it inside.
    const auto mismatch = std::mismatch(decoded.begin(), decoded.end(), played);
    EXPECT_EQ(mismatch.first, decoded.end())
        << "differs from the decoder at sample " << mismatch.first - decoded.begin();
    const auto after = played + static_cast<std::ptrdiff_t>(decoded.size());
    EXPECT_TRUE(std::all_of(after, captured.end(), isSilent)) << "sound after the end of the music";
}

std::optional<size_t> whereFirstSoundIsFrom(const std::vector<int16_t>& captured, const std::vector<int16_t>& decoded)
{
    const size_t start = firstSound(captured);
    // A silent capture gives start == captured.size() and leaves here.
    if (start + kMatchSamples > captured.size() || decoded.size() < kMatchSamples)
        return std::nullopt;
    const auto heard = captured.begin() + static_cast<std::ptrdiff_t>(start);
    for (size_t at = 0; at + kMatchSamples <= decoded.size(); ++at) {
        const auto from = decoded.begin() + static_cast<std::ptrdiff_t>(at);
        // A decoder that starts from a seek may differ by the last bit.
        if (std::equal(from, from + kMatchSamples, heard, [](int16_t a, int16_t b) { return std::abs(a - b) <= 1; }))
            return at;
    }
    return std::nullopt;
}
