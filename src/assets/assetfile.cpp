#include "assets/assetfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kDataPrefixLength = 5;  // "data/"

}  // namespace

File openAssetFile(const char* path, std::string& why)
{
    File file(std::fopen(path, "rb"));
    if (!file) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return nullptr;
    }
    return file;
}

std::string nameInData(const char* path)
{
    const std::size_t length = std::strlen(path);
    return length < kDataPrefixLength ? std::string() : std::string(path + kDataPrefixLength);
}
