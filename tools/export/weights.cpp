/*
 * Turns byte counts into short sizes and joins them into a summary with the total in front.
 */
#include "weights.h"

#include <cstdio>
#include <utility>
#include <vector>

std::string weightText(uintmax_t bytes)
{
    if (bytes < 1000)
        return std::to_string(bytes) + " B";
    // The limit is below a million because of the rounding: 999499 bytes give 999 KB, while 999500
    // would give 1000 KB and so goes on to become 1.0 MB.
    if (bytes < 999500)
        return std::to_string((bytes + 500) / 1000) + " KB";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

std::string weightsText(const Weights& weights)
{
    const std::vector<std::pair<const char*, uintmax_t>> parts = {{"engine", weights.engine},
                                                                   {"soundtrack", weights.soundtrack},
                                                                   {"pictures", weights.pictures},
                                                                   {"models", weights.models},
                                                                   {"script", weights.script}};
    std::string text = weightText(weights.total()) + ":";
    // The separator changes only after a part has been written, so leaving out the first parts
    // leaves no stray comma.
    const char* separator = " ";
    for (const auto& [name, bytes] : parts) {
        if (bytes == 0)
            continue;
        text += separator + std::string(name) + " " + weightText(bytes);
        separator = ", ";
    }
    return text;
}
