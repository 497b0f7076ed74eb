/*
 * Swaps a file's contents through a temporary file and a rename, and reads a file whole up to a
 * size limit. The replacement resolves links, fills and syncs the temporary, renames it over the
 * target and last syncs the folder; a failure once the temporary exists, up to the rename, removes
 * it and leaves the target alone.
 */
#include "dev/filereplace.h"

#include "base/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

std::string lastError()
{
    return std::strerror(errno);
}

bool writeAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        // write may take fewer bytes than asked, so each round goes on from `done`; a call
        // interrupted by a signal is tried again.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// The rename is kept when the machine stops right after it.
void flushFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> replaceFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error)
        return error.message();
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        return lastError();
    // rename works only within one file system, so the temporary sits in the target's own folder.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return "cannot write beside it: " + lastError();
    const bool written = ::fchmod(fd, old.st_mode & 07777) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now, since the close and unlink below may overwrite errno.
    const std::string why = written ? "" : lastError();
    // close comes first so that the descriptor is released in every case; the rename runs only if
    // all before it succeeded.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = why.empty() ? lastError() : why;
        ::unlink(temporary.c_str());
        return reason;
    }
    flushFolder(target.parent_path());
    return std::nullopt;
}

std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit, std::string& why)
{
    const File file = openRegularFile(path.c_str(), why);
    if (!file)
        return std::nullopt;
    const std::optional<std::vector<unsigned char>> bytes = readAtMost(file.get(), limit);
    if (!bytes) {
        why = "larger than " + std::to_string(limit >> 20) + " MB";
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}
