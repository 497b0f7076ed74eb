// Opening the files the player reads (the script, pictures, models, music):
// only regular files, and never waiting on one that is something else.
#pragma once

#include "base/stdiofile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The regular file at path, opened for binary reading; null when it cannot
// be opened or is no regular file (a folder, a named pipe, a device), with
// the reason in why.
File openRegularFile(const char* path, std::string& why);

// The rest of the file when it holds at most limit bytes; nullopt when it
// holds more, having read no more than one byte past the limit, so that a
// file still growing cannot take the memory. When `stop` is given it is asked
// between reads of a megabyte, and a yes ends the reading with what was read.
std::optional<std::vector<unsigned char>> readAtMost(std::FILE* file, std::size_t limit,
                                                    bool (*stop)() = nullptr);
