// The owner of a stdio file: closes it however the reading or writing ends.
// Shared by the player's loaders and the tools.
#pragma once

#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
