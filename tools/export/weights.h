// What each part of an export weighs, for the line that closes a run: what
// a visitor's browser downloads.
#pragma once

#include <cstdint>
#include <string>

struct Weights {
    uintmax_t engine = 0;
    uintmax_t soundtrack = 0;
    uintmax_t pictures = 0;
    uintmax_t models = 0;
    uintmax_t script = 0;

    uintmax_t total() const { return engine + soundtrack + pictures + models + script; }
};

// "812 B", "60 KB", "1.9 MB", in powers of 1000.
std::string weightText(uintmax_t bytes);

// "1.9 MB: engine 1.2 MB, soundtrack 640 KB, pictures 60 KB, models 21 KB,
// script 2 KB"; a part the show does not have is left out.
std::string weightsText(const Weights& weights);
