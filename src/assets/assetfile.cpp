#include "assets/assetfile.h"

#include "base/showpaths.h"

#include "base/report.h"

#include <cstring>

// Opens asset files, with a warning on failure, and derives their table names from their paths.
std::string nameInData(const char* path)
{
    // Only the length is checked, so the path must really begin with the folder.
    const std::size_t prefix = std::strlen(kDataFolder) + 1;  // "data/"
    return std::strlen(path) < prefix ? std::string() : std::string(path + prefix);
}

File openAsset(const char* path)
{
    std::string why;
    File file = openRegularFile(path, why);
    if (!file)
        reportWarning(path, "cannot open: " + why);
    return file;
}
