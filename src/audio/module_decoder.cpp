// Tracker modules (XM, IT and the other formats libopenmpt knows): the file is
// read whole, as a tracker needs, and rendered to stereo as it plays.
#include "audio/decoders.h"

#include "audio/module_ahead.h"
#include "audio/openmpt_module.h"

#include "base/regularfile.h"

#include <algorithm>
#include <vector>

namespace {

// About 11 minutes at 48 kHz: a longer song is not rendered ahead at all,
// and seeks in it render as without.
constexpr uint64_t kMaxAheadBytes = uint64_t{128} << 20;
constexpr uint64_t kMaxAheadFrames = kMaxAheadBytes / (sizeof(int16_t) * kModuleChannels);

class ModuleDecoder : public MusicDecoder {
public:
    ModuleDecoder(std::vector<unsigned char> bytes, ModuleHandle module) : bytes_(std::move(bytes)), module_(std::move(module)) {}

    MusicFormat format() const override { return {kModuleRate, kModuleChannels}; }

    // From memory while a seek put the read there, and on from the live
    // module where the memory stops short of the song's end.
    size_t read(int16_t* samples, size_t frames) override
    {
        size_t got = fromMemory_ ? ahead_->copy(position_, samples, frames) : 0;
        if (got < frames && !(fromMemory_ && ahead_->whole())) {
            fromMemory_ = false;
            got += readLive(position_ + got, samples + got * kModuleChannels, frames - got);
        }
        position_ += got;
        return got;
    }

    // A frame rendered ahead is read from memory; any other is reached by
    // rendering the live module to it (see moveLive).
    void seek(uint64_t frame) override
    {
        position_ = frame;
        fromMemory_ = ahead_ && ahead_->covers(frame);
        if (!fromMemory_)
            moveLive(frame);
    }

    std::optional<uint64_t> length() override
    {
        const double seconds = openmpt_module_get_duration_seconds(module_.get());
        return seconds >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(seconds * kModuleRate)) : std::nullopt;
    }

    void renderAhead() override
    {
        const std::optional<uint64_t> frames = length();
        if (ahead_ || !frames || *frames >= kMaxAheadFrames)
            return;
        if (ModuleHandle copy = loadModule(bytes_))
            ahead_ = std::make_unique<ModuleAhead>(std::move(copy), kMaxAheadFrames);
    }

    // On a module of its own, which libopenmpt moves without rendering.
    std::optional<ModuleRow> rowAt(uint64_t frame) override
    {
        if (!rows_)
            rows_ = loadModule(bytes_);
        return rows_ ? rowPlayingAt(rows_.get(), static_cast<double>(frame) / kModuleRate) : std::nullopt;
    }

private:
    size_t readLive(uint64_t from, int16_t* samples, size_t frames)
    {
        moveLive(from);
        const size_t got = renderModule(module_.get(), samples, frames);
        livePosition_ += got;
        return got;
    }

    // libopenmpt's own seek starts at a row and guesses what sounds on into
    // it, often not what playing gives there; rendering the way from an
    // earlier point is exact, and a few hundred times faster than real time.
    // Back, that point is a fresh copy of the module: its start.
    void moveLive(uint64_t frame)
    {
        if (frame < livePosition_) {
            if (ModuleHandle fresh = loadModule(bytes_)) {
                module_ = std::move(fresh);
                livePosition_ = 0;
            }
        }
        if (livePosition_ >= frame)
            return;
        std::vector<int16_t> scratch(kSkipChunk * kModuleChannels);
        while (livePosition_ < frame) {
            const size_t wanted = static_cast<size_t>(std::min<uint64_t>(frame - livePosition_, kSkipChunk));
            const size_t got = renderModule(module_.get(), scratch.data(), wanted);
            livePosition_ += got;
            if (got < wanted)
                return;
        }
    }

    static constexpr size_t kSkipChunk = 4096;

    std::vector<unsigned char> bytes_;
    ModuleHandle module_;
    uint64_t livePosition_ = 0;  // frames module_ has rendered since the start
    uint64_t position_ = 0;      // the frame the next read gives
    std::unique_ptr<ModuleAhead> ahead_;
    bool fromMemory_ = false;    // the next read starts in ahead_'s memory
    ModuleHandle rows_;          // for rowAt, never rendered
};

}  // namespace

OpenedMusic openModule(File file)
{
    std::optional<std::vector<unsigned char>> bytes = readAtMost(file.get(), kMaxModuleBytes);
    file.reset();
    if (!bytes)
        return {nullptr, "too large for a module (at most " + std::to_string(kMaxModuleBytes >> 20) + " MB)", true};

    ModuleHandle module = loadModule(*bytes);
    if (!module)
        return {nullptr, "not a module file"};
    return {std::make_unique<ModuleDecoder>(std::move(*bytes), std::move(module)), ""};
}
