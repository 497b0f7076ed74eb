// Decoding music files to PCM: the format and length of real files, the
// decoder a file gets, and broken files.
#include "fixtures.h"
#include "audio/musicdecode.h"
#include "show_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

constexpr size_t kChunkFrames = 1000;

struct Decoded {
    MusicFormat format;
    size_t frames = 0;
    bool shortReadBeforeEnd = false;  // a read came back short and a later one still gave music
};

// Reads everything in equal chunks, as the output does.
Decoded decodeAll(const std::string& path)
{
    OpenedMusic music = openMusic(path);
    EXPECT_NE(music.decoder, nullptr) << path << ": " << music.error;
    Decoded result;
    if (!music.decoder)
        return result;
    result.format = music.decoder->format();
    std::vector<int16_t> chunk(kChunkFrames * result.format.channels);
    bool sawShortRead = false;
    for (;;) {
        const size_t got = music.decoder->read(chunk.data(), kChunkFrames);
        if (got > 0 && sawShortRead)
            result.shortReadBeforeEnd = true;
        if (got == 0 && sawShortRead)
            break;
        sawShortRead = sawShortRead || got < kChunkFrames;
        result.frames += got;
    }
    return result;
}

}  // namespace

// The frame counts are what mpg123 -w, oggdec and openmpt123 give for the same files.
TEST(MusicDecode, RealFilesGiveTheirFormatAndWholeLength)
{
    struct Case {
        const char* file;
        int rate;
        int channels;
        size_t frames;
    };
    const Case cases[] = {
        {"sweep.mp3", 44100, 2, 44100},   // Xing header, gapless
        {"vbr_xing.mp3", 44100, 1, 172740},
        {"test.ogg", 44100, 2, 44100},
        {"mono6k.ogg", 6000, 1, 45981},
        {"test.xm", 48000, 2, 388800},    // rendered in stereo, as openmpt123 --render does
        {"test.it", 48000, 2, 235200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Decoded decoded = decodeAll(corpusPath(std::string("music/") + c.file));
        EXPECT_EQ(decoded.format.rate, c.rate);
        EXPECT_EQ(decoded.format.channels, c.channels);
        EXPECT_EQ(decoded.frames, c.frames);
        EXPECT_FALSE(decoded.shortReadBeforeEnd) << "a short read means the music has ended";
    }
}

// The project's own piece for the example show: a module of about a minute.
TEST(MusicDecode, ExampleSoundtrackLastsAboutAMinute)
{
    const Decoded decoded = decodeAll(std::string(VORMIX_SOURCE_DIR) + "/examples/data/soundtrack.xm");
    EXPECT_EQ(decoded.format.rate, 48000);
    EXPECT_GT(decoded.frames, 50u * 48000);
    EXPECT_LT(decoded.frames, 60u * 48000);
}

// The content decides; the name only when the first bytes say nothing.
TEST(MusicDecode, ContentChoosesTheDecoderBeforeTheName)
{
    ShowFolder folder;
    const std::string mp3 = readFile(corpusPath("music/vbr_xing.mp3"));
    const std::string ogg = readFile(corpusPath("music/test.ogg"));
    const std::string xm = readFile(corpusPath("music/test.xm"));
    const std::string junk(100, 'j');
    struct Case {
        const char* name;
        std::string bytes;
        int rate;
        size_t frames;
    };
    const Case cases[] = {
        {"ogg-named.mp3", ogg, 44100, 44100},
        {"mp3-named.ogg", mp3, 44100, 172740},
        {"xm-named.it", xm, 48000, 388800},
        {"xm-named.ogg", xm, 48000, 388800},
        {"junk-first.mp3", junk + mp3, 44100, 172740},  // mpg123 finds the first frame itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.bytes);
        const Decoded decoded = decodeAll(folder.dataPath(c.name));
        EXPECT_EQ(decoded.format.rate, c.rate);
        EXPECT_EQ(decoded.frames, c.frames);
    }
}

TEST(MusicDecode, FilesThatAreNoMusicAreRefusedWithAReason)
{
    ShowFolder folder;
    folder.write("empty.ogg", "");
    folder.write("text.mp3", "This is a note about the music, not the music.\n");
    folder.write("text.xm", "Extended Module: but nothing after the signature");
    folder.write("junk-first.dat", std::string(100, 'j') + readFile(corpusPath("music/vbr_xing.mp3")));
    std::filesystem::create_directory(folder.dataPath("folder.ogg"));
    const std::string paths[] = {
        corpusPath("music/zero_samples.xm"),
        corpusPath("music/trunc_header.it"),
        folder.dataPath("empty.ogg"),
        folder.dataPath("text.mp3"),
        folder.dataPath("text.xm"),
        folder.dataPath("junk-first.dat"),
        folder.dataPath("folder.ogg"),
        folder.dataPath("missing.ogg"),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const OpenedMusic music = openMusic(path);
        EXPECT_EQ(music.decoder, nullptr);
        EXPECT_FALSE(music.error.empty());
    }
}

// What is no regular file could block the reader for ever or feed it without
// end, and a module is read whole: each is refused at once, as the file's fault.
TEST(MusicDecode, PipesDevicesAndOversizedModulesAreRefusedWithoutReading)
{
    ShowFolder folder;
    ASSERT_EQ(mkfifo(folder.dataPath("pipe.ogg").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder.dataPath("endless.it"));
    writeFile(folder.dataPath("huge.it"), "IMPM");
    std::filesystem::resize_file(folder.dataPath("huge.it"), kMaxModuleBytes + 1);  // sparse: costs no disk
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"pipe.ogg", "cannot be opened: a named pipe, not a regular file"},
        {"endless.it", "cannot be opened: not a regular file"},
        {"huge.it", "too large for a module (at most 64 MB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedMusic music = openMusic(folder.dataPath(c.name));
        EXPECT_EQ(music.decoder, nullptr);
        EXPECT_EQ(music.error, c.error);
        EXPECT_TRUE(music.unreadable);
    }
}

// A cut-off file plays up to the damage and then ends; it never hangs.
TEST(MusicDecode, TruncatedFilesEndWhereTheyAreCut)
{
    ShowFolder folder;
    folder.write("tone.ogg", encodeOggVorbis(tone(440.0, 8.0, 44100, 2), 44100, 2));
    struct Case {
        std::string path;
        size_t wholeFrames;
    };
    const Case cases[] = {
        {corpusPath("music/sweep.mp3"), 44100},
        {corpusPath("music/vbr_xing.mp3"), 172740},
        {folder.dataPath("tone.ogg"), 352800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string whole = readFile(c.path);
        const std::string cut = c.path.substr(c.path.rfind('/') + 1) + ".cut";
        folder.write(cut, whole.substr(0, whole.size() * 2 / 3));
        const Decoded decoded = decodeAll(folder.dataPath(cut));
        EXPECT_GT(decoded.frames, c.wholeFrames / 3);
        EXPECT_LT(decoded.frames, c.wholeFrames);
    }
}

// The project's own Ogg and MP3 fixtures come back as written: rate, channels
// and, thanks to the encoders' gapless headers, the exact length.
TEST(MusicDecode, EncodedFixturesRoundTrip)
{
    ShowFolder folder;
    const std::vector<int16_t> pcm = tone(440.0, 1.0, 48000, 2);
    folder.write("tone.ogg", encodeOggVorbis(pcm, 48000, 2));
    folder.write("tone.mp3", encodeMp3(pcm, 48000, 2));
    for (const char* name : {"tone.ogg", "tone.mp3"}) {
        SCOPED_TRACE(name);
        const Decoded decoded = decodeAll(folder.dataPath(name));
        EXPECT_EQ(decoded.format.rate, 48000);
        EXPECT_EQ(decoded.format.channels, 2);
        EXPECT_EQ(decoded.frames, 48000u);
    }
}
