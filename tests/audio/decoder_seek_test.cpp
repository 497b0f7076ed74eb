// A decoder's seek: the next read gives the music from the frame asked for,
// as reading from the start gives it there.
#include "fixtures.h"
#include "audio/module_ahead.h"
#include "audio/musicdecode.h"
#include "played_music.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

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
// filter restarts at the seek. A module rendered ahead reads some from
// memory, some from rendering, as far as its thread has come.
TEST(DecoderSeek, LandsOnTheFrameAskedFor)
{
    struct Case {
        const char* file;
        int tolerance;
        bool ahead;
    };
    const Case cases[] = {
        {"sweep.mp3", 1, false}, {"vbr_xing.mp3", 1, false}, {"test.ogg", 0, false}, {"mono6k.ogg", 0, false},
        {"test.xm", 0, false},   {"test.it", 0, false},      {"test.xm", 0, true},   {"test.it", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.ahead ? " rendered ahead" : ""));
        const std::string path = corpusPath(std::string("music/") + c.file);
        const std::vector<int16_t> whole = decodeAll(path);
        OpenedMusic music = openMusic(path);
        ASSERT_NE(music.decoder, nullptr);
        if (c.ahead)
            music.decoder->renderAhead();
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
    for (const char* file : {"sweep.mp3", "test.ogg", "test.it", "ahead:test.it"}) {
        SCOPED_TRACE(file);
        const std::string name = file;
        const bool ahead = name.rfind("ahead:", 0) == 0;
        const std::string path = corpusPath("music/" + name.substr(ahead ? 6 : 0));
        const std::vector<int16_t> whole = decodeAll(path);
        OpenedMusic music = openMusic(path);
        ASSERT_NE(music.decoder, nullptr);
        if (ahead)
            music.decoder->renderAhead();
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

// The memory itself, which a reader waits for at its edge: the song as
// rendering it from the start gives it, wherever a copy starts, and nothing
// past its end. Under a limit it stops there, short of the song's end.
TEST(DecoderSeek, AModuleRenderedAheadHoldsTheSongAsPlayed)
{
    const std::string path = corpusPath("music/test.it");
    const std::vector<int16_t> whole = decodeAll(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t frames = whole.size() / kModuleChannels;
    ASSERT_GT(frames, size_t{1} << 17);

    ModuleAhead ahead(loadModule(bytes), frames * 2);
    std::vector<int16_t> got(kCompareFrames * kModuleChannels);
    for (size_t frame : {frames - kCompareFrames, size_t{0}, frames / 3 + 1, size_t{65535}}) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(ahead.copy(frame, got.data(), kCompareFrames), kCompareFrames);
        EXPECT_EQ(largestDifference(got, whole, frame, kModuleChannels), 0);
    }
    EXPECT_EQ(ahead.copy(frames - 100, got.data(), kCompareFrames), 100u);
    EXPECT_EQ(ahead.copy(frames + 5, got.data(), kCompareFrames), 0u);
    EXPECT_TRUE(ahead.whole());
    EXPECT_TRUE(ahead.covers(frames * 10));

    // The limit is whole blocks of 65536 frames.
    ModuleAhead limited(loadModule(bytes), size_t{1} << 17);
    EXPECT_EQ(limited.copy((size_t{1} << 17) - 10, got.data(), kCompareFrames), 10u);
    EXPECT_FALSE(limited.whole());
    EXPECT_FALSE(limited.covers(size_t{1} << 17));
}
