// A decoder's seek: the next read gives the music from the frame asked for,
// as reading from the start gives it there.
#include "musicdecode.h"
#include "played_music.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr size_t kCompareFrames = 4800;

std::vector<int16_t> readFrames(MusicDecoder& decoder, size_t frames)
{
    std::vector<int16_t> samples(frames * decoder.format().channels);
    samples.resize(decoder.read(samples.data(), frames) * decoder.format().channels);
    return samples;
}

// The largest difference from the music read from the start at `frame`.
int largestDifference(const std::vector<int16_t>& got, const std::vector<int16_t>& whole, size_t frame, int channels)
{
    EXPECT_LE(frame * channels + got.size(), whole.size());
    int largest = 0;
    for (size_t i = 0; i < got.size() && frame * channels + i < whole.size(); ++i)
        largest = std::max(largest, std::abs(got[i] - whole[frame * channels + i]));
    return largest;
}

}  // namespace

// Seeks in every direction, one decoder each: forth, back, to the very start
// and just before the end. MP3 may differ by the last bit: its synthesis
// filter restarts at the seek.
TEST(DecoderSeek, LandsOnTheFrameAskedFor)
{
    struct Case {
        const char* file;
        int tolerance;
    };
    const Case cases[] = {
        {"sweep.mp3", 1}, {"vbr_xing.mp3", 1}, {"test.ogg", 0}, {"mono6k.ogg", 0}, {"test.xm", 0}, {"test.it", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = corpusPath(std::string("music/") + c.file);
        const std::vector<int16_t> whole = decodeAll(path);
        OpenedMusic music = openMusic(path);
        ASSERT_NE(music.decoder, nullptr);
        const int channels = music.decoder->format().channels;
        const size_t frames = whole.size() / channels;
        for (size_t frame : {frames / 2 + 7, frames / 5, size_t{0}, frames * 3 / 4, frames - kCompareFrames}) {
            SCOPED_TRACE(frame);
            music.decoder->seek(frame);
            const std::vector<int16_t> got = readFrames(*music.decoder, kCompareFrames);
            ASSERT_EQ(got.size(), kCompareFrames * channels);
            EXPECT_LE(largestDifference(got, whole, frame, channels), c.tolerance);
        }
    }
}

TEST(DecoderSeek, PastTheEndIsSilentUntilASeekBack)
{
    for (const char* file : {"sweep.mp3", "test.ogg", "test.it"}) {
        SCOPED_TRACE(file);
        const std::string path = corpusPath(std::string("music/") + file);
        const std::vector<int16_t> whole = decodeAll(path);
        OpenedMusic music = openMusic(path);
        ASSERT_NE(music.decoder, nullptr);
        const int channels = music.decoder->format().channels;
        const size_t frames = whole.size() / channels;
        for (size_t past : {frames, frames + 1, frames * 10}) {
            music.decoder->seek(past);
            EXPECT_TRUE(readFrames(*music.decoder, 1000).empty()) << "after a seek to " << past;
        }
        const size_t back = frames / 3;
        music.decoder->seek(back);
        EXPECT_LE(largestDifference(readFrames(*music.decoder, kCompareFrames), whole, back, channels), 1);
        // Played to its end, then back again.
        while (!readFrames(*music.decoder, 4096).empty()) {
        }
        music.decoder->seek(0);
        EXPECT_LE(largestDifference(readFrames(*music.decoder, kCompareFrames), whole, 0, channels), 1);
    }
}
