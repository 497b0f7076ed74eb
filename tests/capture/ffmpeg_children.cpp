/*
 * Finds processes through /proc by command name and working directory, and builds a PATH setting
 * with one folder searched first.
 */
#include "ffmpeg_children.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

int ffmpegRunningIn(const std::string& folder)
{
    // The kernel reports cwd with symlinks resolved, so an unresolved folder would never match.
    const fs::path wanted = fs::weakly_canonical(folder);
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::string name;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        if (name != "ffmpeg")
            continue;
        std::error_code gone;  // the process may end while it is looked at
        // A failed read gives an empty path, which is not counted.
        if (fs::read_symlink(entry.path() / "cwd", gone) == wanted)
            ++count;
    }
    return count;
}

std::string slowFfmpegFirstOnPath()
{
    const char* path = std::getenv("PATH");
    return std::string("PATH=") + SLOW_FFMPEG_DIR + ":" + (path ? path : "/usr/bin:/bin");
}
