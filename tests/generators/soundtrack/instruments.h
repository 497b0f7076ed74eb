// The soundtrack's instruments, synthesised: drum hits and looped waveforms.
#pragma once

#include "xm_writer.h"

#include <vector>

xm::Instrument kickDrum();
xm::Instrument snareDrum();
xm::Instrument hiHat();
// A looped single cycle with the given harmonic amplitudes, tuned so that C-4 sounds at middle C.
xm::Instrument looped(const char* name, const std::vector<double>& harmonics,
                      std::vector<std::pair<uint16_t, uint16_t>> envelope, uint16_t fadeout);
