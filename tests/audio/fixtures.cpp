/*
 * Builds music files in memory, each returned as a string of bytes. PCM is interleaved 16-bit; one
 * path sends it through libvorbis and Ogg pages, the other through LAME, and an encoder that
 * refuses its settings throws. The Vorbis path needs its calls in order: headers, then chunks of
 * samples, then finish, all adding to one byte string. The two modules need no PCM: they place
 * notes for one shared looped sine and leave the file's layout to the XM writer.
 */
#include "fixtures.h"

#include "xm_writer.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kVorbisQuality = 0.4f;
constexpr int kMp3Kbps = 160;
constexpr size_t kVorbisChunkFrames = 4096;

// Vorbis's encoder state, released in the right order whatever happens.
struct VorbisEncoder {
    // libvorbis keeps pointers from dsp to info and from block to dsp, so the object must stay
    // where it was built and not be copied.
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    std::string bytes;

    VorbisEncoder(int rate, int channels)
    {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, kVorbisQuality) != 0)
            throw std::runtime_error("vorbis_encode_init_vbr failed");
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 1);
    }

    ~VorbisEncoder()
    {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    void writePages(bool flush)
    {
        ogg_page page;
        // Pageout gives a page only once enough data has gathered, while flush forces out what is
        // left. The page points into the stream's own memory, so its bytes are copied before the
        // next call.
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            bytes.append(reinterpret_cast<const char*>(page.header), page.header_len);
            bytes.append(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    }

    void writeHeaders()
    {
        ogg_packet header, commentHeader, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codebooks);
        // Flushed so that the audio begins on a fresh page, as Vorbis in Ogg requires.
        writePages(true);
    }

    void drainBlocks()
    {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the block goes through the bitrate manager, which hands out
            // the packets in the loop below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(false);
            }
        }
    }

    void encode(const int16_t* pcm, size_t frames, int channels)
    {
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
        // libvorbis wants one float array per channel, in -1 to 1: a sample of 16384 becomes 0.5.
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = pcm[i * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
        drainBlocks();
    }

    void finish()
    {
        // Zero frames tells libvorbis that the input has ended. Draining then yields the last
        // packets, with the end of the stream marked, and the flush writes the page still being
        // filled.
        vorbis_analysis_wrote(&dsp, 0);
        drainBlocks();
        writePages(true);
    }
};

struct LameDeleter {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

}  // namespace

std::vector<int16_t> tone(double hertz, double seconds, int rate, int channels)
{
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> pcm(frames * channels);
    // The channel number multiplies the pitch: 440 Hz on the left gives 880 Hz on the right.
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * channels + c] = static_cast<int16_t>(12000 * std::sin(2 * kPi * hertz * (c + 1) * i / rate));
    return pcm;
}

std::string encodeOggVorbis(const std::vector<int16_t>& pcm, int rate, int channels)
{
    VorbisEncoder encoder(rate, channels);
    encoder.writeHeaders();
    const size_t frames = pcm.size() / channels;
    // The last chunk takes the remainder: 10000 frames go in as 4096, 4096 and 1808. No chunk is
    // empty, which matters because an empty one would end the stream.
    for (size_t done = 0; done < frames; done += kVorbisChunkFrames)
        encoder.encode(pcm.data() + done * channels, std::min(kVorbisChunkFrames, frames - done), channels);
    encoder.finish();
    return encoder.bytes;
}

std::string encodeMp3(const std::vector<int16_t>& pcm, int rate, int channels)
{
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_num_channels(lame.get(), channels);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), kMp3Kbps);
    if (lame_init_params(lame.get()) < 0)
        throw std::runtime_error("lame_init_params failed");

    const int frames = static_cast<int>(pcm.size() / channels);
    // LAME's worst case for one call, 1.25 bytes a frame plus 7200: 44100 frames get 62325 bytes.
    std::vector<unsigned char> out(frames * 5 / 4 + 7200);
    std::vector<int16_t> copy(pcm);  // lame takes non-const buffers
    const int room = static_cast<int>(out.size());
    // Mono goes in as the same buffer for left and right. The interleaved call reads two samples a
    // frame and would run past the end of mono data.
    const int written = channels == 1
                            ? lame_encode_buffer(lame.get(), copy.data(), copy.data(), frames, out.data(), room)
                            : lame_encode_buffer_interleaved(lame.get(), copy.data(), frames, out.data(), room);
    if (written < 0)
        throw std::runtime_error("lame_encode_buffer failed");
    const int flushed = lame_encode_flush(lame.get(), out.data() + written, room - written);
    // The first frame was left blank for the tag that tells decoders the
    // encoder's delay and padding, which only now is known.
    lame_get_lametag_frame(lame.get(), out.data(), out.size());
    return std::string(reinterpret_cast<const char*>(out.data()), written + std::max(flushed, 0));
}

namespace {

xm::Instrument sineInstrument()
{
    xm::Instrument sine;
    sine.name = "sine";
    sine.sample.data.resize(64);
    for (size_t i = 0; i < sine.sample.data.size(); ++i)
        sine.sample.data[i] = static_cast<int16_t>(20000 * std::sin(2 * kPi * i / 64));
    // The loop is as long as the one cycle held, so each pass joins the next in phase and the tone
    // has no click.
    sine.sample.loopLength = 64;
    sine.sample.relativeNote = 12;  // a 64-sample cycle: C-4 sounds at middle C
    return sine;
}

}  // namespace

std::string shortModule()
{
    const xm::Instrument sine = sineInstrument();
    xm::Module module;
    module.name = "short";
    module.channels = 2;
    module.bpm = 125;  // 0.12 s a row at speed 6
    module.instruments = {sine};
    module.patterns.emplace_back(16, module.channels);
    const uint8_t tune[] = {xm::note(4, 0), xm::note(4, 4), xm::note(4, 7), xm::note(5, 0)};
    // Notes fall on rows 0, 3, 6 and 9, on the two channels in turn, so each one overlaps the
    // next.
    for (int i = 0; i < 4; ++i)
        module.cell(0, 3 * i, i % 2) = {tune[i], 1, xm::volume(64)};
    // A looped sample does not end by itself, so both channels need a key-off. Row 12 comes at
    // 1.44 s, which leaves four rows, 0.48 s, after it.
    module.cell(0, 12, 0) = {xm::kKeyOff};
    module.cell(0, 12, 1) = {xm::kKeyOff};
    module.order = {0};
    return xm::write(module);
}

std::string longModule(int seconds)
{
    constexpr int kRows = 64;
    constexpr int kNotes = 60;            // five octaves from C-2
    constexpr double kRowSeconds = 0.12;  // speed 6 at tempo 125
    // A pattern lasts 7.68 s and the count is rounded up: 20 seconds take 3 patterns, 23.04 s. The
    // module has at least one pattern, even for 0 seconds.
    const int patterns = std::max(1, static_cast<int>(std::ceil(seconds / (kRows * kRowSeconds))));
    xm::Module module;
    module.name = "long";
    module.channels = 2;
    module.instruments = {sineInstrument()};
    for (int p = 0; p < patterns; ++p) {
        module.patterns.emplace_back(kRows, module.channels);
        // An order entry is one byte, enough for patterns 0 to 255.
        module.order.push_back(static_cast<uint8_t>(p));
        for (int r = 0; r < kRows; ++r) {
            const int row = p * kRows + r;
            // The note climbs a semitone a row and starts over after 60 rows, when the level drops
            // by one, from 64 down to 17. Row 130 is 10 semitones above C-2 at level 62. The pair
            // first repeats after 2880 rows.
            const auto level = static_cast<uint8_t>(64 - (row / kNotes) % 48);
            module.cell(p, r, 0) = {static_cast<uint8_t>(xm::note(2, 0) + row % kNotes), 1, xm::volume(level)};
        }
    }
    return xm::write(module);
}
