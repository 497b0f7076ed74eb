// libopenmpt's module, loaded and rendered the one way the whole library does,
// so that every copy of a module gives the same samples.
#pragma once

#include "audio/musicdecode.h"

#include <libopenmpt/libopenmpt.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The rate libopenmpt itself recommends for rendering.
constexpr int kModuleRate = 48000;
constexpr int kModuleChannels = 2;

struct ModuleDeleter {
    void operator()(openmpt_module* module) const { openmpt_module_destroy(module); }
};
using ModuleHandle = std::unique_ptr<openmpt_module, ModuleDeleter>;

// Null when libopenmpt does not take the bytes.
ModuleHandle loadModule(const std::vector<unsigned char>& bytes);

// Up to `frames` stereo frames; fewer only at the song's end, which comes
// once: libopenmpt stops there (repeat count 0).
size_t renderModule(openmpt_module* module, int16_t* samples, size_t frames);

// The order and row whose start is the last at or before `seconds` into the
// song, found without rendering; none at or past the song's end. It moves
// `module`, so use one kept for the purpose.
std::optional<ModuleRow> rowPlayingAt(openmpt_module* module, double seconds);
