// Tracker modules (XM, IT and the other formats libopenmpt knows): the file is
// read whole, as a tracker needs, and rendered to stereo as it plays.
#include "decoders.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The rate libopenmpt itself recommends for rendering.
constexpr int kRenderRate = 48000;
constexpr int kStereo = 2;

struct ModuleDeleter {
    void operator()(openmpt_module* module) const { openmpt_module_destroy(module); }
};
using ModuleHandle = std::unique_ptr<openmpt_module, ModuleDeleter>;

class ModuleDecoder : public MusicDecoder {
public:
    explicit ModuleDecoder(ModuleHandle module) : module_(std::move(module)) {}

    MusicFormat format() const override { return {kRenderRate, kStereo}; }

    // The song plays once: libopenmpt stops at its end (repeat count 0).
    size_t read(int16_t* samples, size_t frames) override
    {
        if (ended_)
            return 0;
        return fillFrames(samples, frames, kStereo, [this](int16_t* out, size_t wanted) {
            return openmpt_module_read_interleaved_stereo(module_.get(), kRenderRate, wanted, out);
        });
    }

    // libopenmpt seeks to the start of a row; the rest of the way is rendered
    // and dropped, so the next read starts at the frame asked for.
    void seek(uint64_t frame) override
    {
        const double seconds = static_cast<double>(frame) / kRenderRate;
        ended_ = seconds >= openmpt_module_get_duration_seconds(module_.get());
        if (ended_)
            return;
        const double rowStart = openmpt_module_set_position_seconds(module_.get(), seconds);
        const auto reached = static_cast<uint64_t>(std::llround(rowStart * kRenderRate));
        skip(frame > reached ? frame - reached : 0);
    }

private:
    void skip(uint64_t frames)
    {
        std::vector<int16_t> scratch(kSkipChunk * kStereo);
        while (frames > 0) {
            const size_t wanted = static_cast<size_t>(std::min<uint64_t>(frames, kSkipChunk));
            const size_t got = read(scratch.data(), wanted);
            if (got == 0)
                return;
            frames -= got;
        }
    }

    static constexpr size_t kSkipChunk = 4096;

    ModuleHandle module_;
    bool ended_ = false;
};

}  // namespace

OpenedMusic openModule(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {nullptr, "cannot open the file"};
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string bytes = contents.str();

    int error = 0;
    ModuleHandle module(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                           nullptr, openmpt_error_func_ignore, nullptr, &error,
                                                           nullptr, nullptr));
    if (!module)
        return {nullptr, "not a module file"};
    // Dither is random: without it the same file always gives the same samples.
    openmpt_module_ctl_set_integer(module.get(), "dither", 0);
    // Notes that started before the point of a seek sound on from it, as they
    // would have had the song played from its start.
    openmpt_module_ctl_set_boolean(module.get(), "seek.sync_samples", 1);
    return {std::make_unique<ModuleDecoder>(std::move(module)), ""};
}
