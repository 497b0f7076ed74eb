/*
 * Opens asset files, leaving a failure as a warning in the caller's list, and cuts paths to names.
 */
#include "assets/assetfile.h"

#include "base/showpaths.h"

#include <cstring>

std::string nameInData(const char* path)
{
    const std::size_t prefix = std::strlen(kDataFolder) + 1;  // "data/"
    // The prefix is skipped by length, not compared; a shorter path gives an empty name, never a
    // read past its end.
    return std::strlen(path) < prefix ? std::string() : std::string(path + prefix);
}

File openAsset(const char* path, std::vector<Message>& messages)
{
    std::string why;
    File file = openRegularFile(path, why);
    if (!file)
        messages.push_back({MessageLevel::Warning, path, "cannot open: " + why});
    return file;
}
