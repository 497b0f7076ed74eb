// Ogg Vorbis through libvorbisfile, read from the file page by page as it is decoded.
#include "audio/decoders.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace {

constexpr int kHostIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 1 : 0;
constexpr int kSixteenBit = 2;
constexpr int kSigned = 1;

// OggVorbis_File is a plain struct that must not move once opened; it reads
// from source, which is closed after it is cleared.
struct VorbisFile {
    explicit VorbisFile(File from) : source(std::move(from)) {}
    ~VorbisFile() { ov_clear(&file); }
    File source;
    OggVorbis_File file{};
};

class OggVorbisDecoder : public MusicDecoder {
public:
    OggVorbisDecoder(std::unique_ptr<VorbisFile> vorbis, MusicFormat format)
        : vorbis_(std::move(vorbis)), format_(format)
    {
    }

    MusicFormat format() const override { return format_; }

    size_t read(int16_t* samples, size_t frames) override
    {
        return fillFrames(samples, frames, format_.channels, [this](int16_t* out, size_t wanted) {
            return pull(out, wanted);
        });
    }

    // ov_pcm_seek is sample-exact; it refuses a frame past the end.
    void seek(uint64_t frame) override
    {
        ended_ = ov_pcm_seek(&vorbis_->file, static_cast<ogg_int64_t>(frame)) != 0;
    }

    std::optional<uint64_t> length() override
    {
        const ogg_int64_t total = ov_pcm_total(&vorbis_->file, -1);
        return total >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(total)) : std::nullopt;
    }

private:
    size_t pull(int16_t* out, size_t frames)
    {
        const size_t frameBytes = sizeof(int16_t) * format_.channels;
        while (!ended_) {
            int link = 0;
            const int bytes = static_cast<int>(std::min<size_t>(frames * frameBytes, kMaxReadBytes));
            const long got = ov_read(&vorbis_->file, reinterpret_cast<char*>(out), bytes, kHostIsBigEndian,
                                     kSixteenBit, kSigned, &link);
            // A later link of a chained file in another format cannot be
            // played on the same device, so the music ends there.
            if (got > 0 && linkFormatUnchanged(link))
                return static_cast<size_t>(got) / frameBytes;
            if (got != OV_HOLE)
                ended_ = true;
        }
        return 0;
    }

    bool linkFormatUnchanged(int link)
    {
        const vorbis_info* info = ov_info(&vorbis_->file, link);
        return info != nullptr && info->rate == format_.rate && info->channels == format_.channels;
    }

    // ov_read takes an int byte count.
    static constexpr size_t kMaxReadBytes = 1 << 20;

    std::unique_ptr<VorbisFile> vorbis_;
    MusicFormat format_;
    bool ended_ = false;
};

}  // namespace

OpenedMusic openOggVorbis(File file)
{
    auto vorbis = std::make_unique<VorbisFile>(std::move(file));
    if (ov_open_callbacks(vorbis->source.get(), &vorbis->file, nullptr, 0, OV_CALLBACKS_NOCLOSE) != 0)
        return {nullptr, "not an Ogg Vorbis file"};
    const vorbis_info* info = ov_info(&vorbis->file, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1)
        return {nullptr, "not an Ogg Vorbis file"};
    const MusicFormat format{static_cast<int>(info->rate), info->channels};
    return {std::make_unique<OggVorbisDecoder>(std::move(vorbis), format), ""};
}
