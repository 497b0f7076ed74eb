/*
 * Settles the two names of an output: finishedFileFor finds the file that is really meant, and
 * partPathFor derives the temporary name from it.
 */
#include "output/finished_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

FinishedFile finishedFileFor(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {path, false};
    if (!S_ISREG(status.st_mode))
        return {path, true};
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return {error ? path : resolved.string(), false};
}

std::string partPathFor(const std::string& target)
{
    const std::string part = ".part" + std::to_string(getpid());
    const std::string::size_type slash = target.rfind('/');
    const std::string::size_type dot = target.rfind('.');
    // A dot before the last slash belongs to a folder: for pid 42, "out.d/clip" gives
    // "out.d/clip.part42", but "out.d/clip.wav" gives "out.d/clip.part42.wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return target + part;
    return target.substr(0, dot) + part + target.substr(dot);
}
