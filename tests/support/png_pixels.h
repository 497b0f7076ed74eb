// Frames written as PNG files, read back for comparison with what the GL drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows from the bottom up, as glReadPixels gives them; empty when unreadable
};

PngPixels readPngPixels(const std::string& path);
