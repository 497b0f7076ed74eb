#include "assets/assetfile.h"

#include "runtime/report.h"

#include <cstring>

namespace {

constexpr std::size_t kDataPrefixLength = 5;  // "data/"

}  // namespace

std::string nameInData(const char* path)
{
    const std::size_t length = std::strlen(path);
    return length < kDataPrefixLength ? std::string() : std::string(path + kDataPrefixLength);
}

File openAsset(const char* path)
{
    std::string why;
    File file = openRegularFile(path, why);
    if (!file)
        reportWarning(path, "cannot open: " + why);
    return file;
}
