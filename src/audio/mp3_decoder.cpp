// MP3 through libmpg123, read from the file frame by frame as it is decoded.
#include "audio/decoders.h"

#include <mpg123.h>

#include <mutex>

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mp3Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

class Mp3Decoder : public MusicDecoder {
public:
    Mp3Decoder(File file, Mp3Handle handle, MusicFormat format)
        : file_(std::move(file)), handle_(std::move(handle)), format_(format)
    {
    }

    MusicFormat format() const override { return format_; }

    size_t read(int16_t* samples, size_t frames) override
    {
        return fillFrames(samples, frames, format_.channels, [this](int16_t* out, size_t wanted) {
            return pull(out, wanted);
        });
    }

    void seek(uint64_t frame) override
    {
        prepareForSeeking();
        const off_t length = mpg123_length(handle_.get());
        if (length >= 0 && frame >= static_cast<uint64_t>(length)) {
            ended_ = true;
            return;
        }
        ended_ = mpg123_seek(handle_.get(), static_cast<off_t>(frame), SEEK_SET) < 0;
    }

    std::optional<uint64_t> length() override
    {
        prepareForSeeking();
        const off_t length = mpg123_length(handle_.get());
        return length >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(length)) : std::nullopt;
    }

private:
    // A seek is sample-exact and quick only with an index of every frame,
    // and the length is known only then for a file without a Xing header.
    // Frames that borrow bits from earlier ones decode right only when enough
    // of those are decoded first. Done on the first seek, so that plain
    // playing neither reads the file twice nor decodes any differently.
    void prepareForSeeking()
    {
        if (prepared_)
            return;
        mpg123_param(handle_.get(), MPG123_PREFRAMES, kFramesBeforeSeek, 0);
        mpg123_scan(handle_.get());
        prepared_ = true;
    }

    size_t pull(int16_t* out, size_t frames)
    {
        const size_t frameBytes = sizeof(int16_t) * format_.channels;
        while (!ended_) {
            size_t bytes = 0;
            const int result = mpg123_read(handle_.get(), out, frames * frameBytes, &bytes);
            if (bytes > 0)
                return bytes / frameBytes;
            // A broken frame or a cut-off file ends the music where the damage
            // starts; so does a later part in another rate or channel count.
            if (result != MPG123_NEW_FORMAT || !formatUnchanged())
                ended_ = true;
        }
        return 0;
    }

    bool formatUnchanged()
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_getformat(handle_.get(), &rate, &channels, &encoding);
        return rate == format_.rate && channels == format_.channels;
    }

    // More frames than the bit reservoir of a layer III stream can span.
    static constexpr long kFramesBeforeSeek = 16;

    File file_;  // read through its descriptor; closed after the handle
    Mp3Handle handle_;
    MusicFormat format_;
    bool ended_ = false;
    bool prepared_ = false;
};

void initLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// Any rate, mono or stereo as the stream has it, but always 16-bit samples.
void acceptOnly16Bit(mpg123_handle* handle)
{
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

}  // namespace

OpenedMusic openMp3(File file)
{
    initLibraryOnce();
    Mp3Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle)
        return {nullptr, "cannot start the MP3 decoder"};
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    acceptOnly16Bit(handle.get());
    if (mpg123_open_fd(handle.get(), ::fileno(file.get())) != MPG123_OK)
        return {nullptr, "not an MP3 file"};

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK)
        return {nullptr, "not an MP3 file"};
    return {std::make_unique<Mp3Decoder>(std::move(file), std::move(handle),
                                         MusicFormat{static_cast<int>(rate), channels}),
            ""};
}
