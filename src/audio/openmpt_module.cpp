#include "audio/openmpt_module.h"

#include "audio/decoders.h"

#include <algorithm>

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

size_t renderModule(openmpt_module* module, int16_t* samples, size_t frames)
{
    return fillFrames(samples, frames, kModuleChannels, [module](int16_t* out, size_t wanted) {
        return openmpt_module_read_interleaved_stereo(module, kModuleRate, wanted, out);
    });
}

namespace {

// Row starts are whole ticks, times in frames: closer than this is the same.
constexpr double kSameTime = 1e-6;

struct RowStart {
    double seconds;
    ModuleRow row;
};

// libopenmpt's own seek to a time lands on the first row that starts at or
// after it.
RowStart firstRowFrom(openmpt_module* module, double seconds)
{
    const double start = openmpt_module_set_position_seconds(module, std::max(seconds, 0.0));
    return {start, {openmpt_module_get_current_order(module), openmpt_module_get_current_row(module)}};
}

}  // namespace

std::optional<ModuleRow> rowPlayingAt(openmpt_module* module, double seconds)
{
    if (seconds < 0 || seconds >= openmpt_module_get_duration_seconds(module))
        return std::nullopt;
    // Back from `seconds` by a growing step until a row starts in between;
    // then on row by row while the next still starts at or before it.
    RowStart found = firstRowFrom(module, seconds);
    for (double back = 0.005; found.seconds > seconds + kSameTime; back *= 2) {
        found = firstRowFrom(module, seconds - back);
        if (back >= seconds)
            break;  // at the song's start, the first row's
    }
    for (;;) {
        const RowStart next = firstRowFrom(module, found.seconds + kSameTime);
        if (next.seconds <= found.seconds || next.seconds > seconds + kSameTime)
            return found.row;
        found = next;
    }
}
