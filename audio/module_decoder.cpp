// Tracker modules (XM, IT and the other formats libopenmpt knows): the file is
// read whole, as a tracker needs, and rendered to stereo as it plays.
#include "decoders.h"

#include <libopenmpt/libopenmpt.h>

#include <fstream>
#include <sstream>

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
        return fillFrames(samples, frames, kStereo, [this](int16_t* out, size_t wanted) {
            return openmpt_module_read_interleaved_stereo(module_.get(), kRenderRate, wanted, out);
        });
    }

private:
    ModuleHandle module_;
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
    return {std::make_unique<ModuleDecoder>(std::move(module)), ""};
}
