// Tracker modules (XM, IT and the other formats libopenmpt knows): the file is
// read whole, as a tracker needs, and rendered to stereo as it plays.
#include "decoders.h"

#include <libopenmpt/libopenmpt.h>

#include "base/regularfile.h"

#include <algorithm>
#include <vector>

namespace {

// The rate libopenmpt itself recommends for rendering.
constexpr int kRenderRate = 48000;
constexpr int kStereo = 2;

struct ModuleDeleter {
    void operator()(openmpt_module* module) const { openmpt_module_destroy(module); }
};
using ModuleHandle = std::unique_ptr<openmpt_module, ModuleDeleter>;

// Null when libopenmpt does not take the bytes.
ModuleHandle loadModule(const std::vector<unsigned char>& bytes)
{
    int error = 0;
    ModuleHandle module(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                           nullptr, openmpt_error_func_ignore, nullptr, &error,
                                                           nullptr, nullptr));
    // Dither is random: without it the same file always gives the same samples.
    if (module)
        openmpt_module_ctl_set_integer(module.get(), "dither", 0);
    return module;
}

class ModuleDecoder : public MusicDecoder {
public:
    ModuleDecoder(std::vector<unsigned char> bytes, ModuleHandle module) : bytes_(std::move(bytes)), module_(std::move(module)) {}

    MusicFormat format() const override { return {kRenderRate, kStereo}; }

    // The song plays once: libopenmpt stops at its end (repeat count 0).
    size_t read(int16_t* samples, size_t frames) override
    {
        const size_t got = fillFrames(samples, frames, kStereo, [this](int16_t* out, size_t wanted) {
            return openmpt_module_read_interleaved_stereo(module_.get(), kRenderRate, wanted, out);
        });
        position_ += got;
        return got;
    }

    // libopenmpt's own seek starts at a row and guesses what sounds on into
    // it, often not what playing gives there; rendering the way from an
    // earlier point is exact, and a few hundred times faster than real time.
    // Back, that point is a fresh copy of the module: its start.
    void seek(uint64_t frame) override
    {
        if (frame < position_) {
            if (ModuleHandle fresh = loadModule(bytes_)) {
                module_ = std::move(fresh);
                position_ = 0;
            }
        }
        skip(frame > position_ ? frame - position_ : 0);
    }

    std::optional<uint64_t> length() override
    {
        const double seconds = openmpt_module_get_duration_seconds(module_.get());
        return seconds >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(seconds * kRenderRate)) : std::nullopt;
    }

private:
    void skip(uint64_t frames)
    {
        std::vector<int16_t> scratch(kSkipChunk * kStereo);
        while (frames > 0) {
            const size_t got = read(scratch.data(), static_cast<size_t>(std::min<uint64_t>(frames, kSkipChunk)));
            if (got == 0)
                return;
            frames -= got;
        }
    }

    static constexpr size_t kSkipChunk = 4096;

    std::vector<unsigned char> bytes_;
    ModuleHandle module_;
    uint64_t position_ = 0;  // frames rendered since the start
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
