#include "base/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Owns the descriptor until a stdio handle takes it over.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string kindProblem(mode_t mode)
{
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "a named pipe, not a regular file";
    return "not a regular file";
}

}  // namespace

// Opening a named pipe for reading waits for a writer, perhaps for ever, so
// the open does not block and the file's kind is checked before any read.
File openRegularFile(const char* path, std::string& why)
{
    Descriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        why = kindProblem(status.st_mode);
        return nullptr;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    File file(::fdopen(fd.get(), "rb"));
    if (!file) {
        why = std::strerror(errno);
        return nullptr;
    }
    fd.release();
    return file;
}

std::optional<std::vector<unsigned char>> readAtMost(std::FILE* file, std::size_t limit, bool (*stop)())
{
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    struct stat status {};
    const bool sized = ::fstat(::fileno(file), &status) == 0 && status.st_size >= 0;
    if (sized && static_cast<std::size_t>(status.st_size) > limit)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    // One chunk past the file's size: the read that meets its end fits too.
    bytes.reserve(std::min((sized ? static_cast<std::size_t>(status.st_size) : 0) + kChunk, limit + 1));
    for (;;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + std::min(kChunk, limit + 1 - start));
        bytes.resize(start + std::fread(bytes.data() + start, 1, bytes.size() - start, file));
        if (bytes.size() > limit)
            return std::nullopt;
        if (bytes.size() == start || (stop && stop()))
            return bytes;
    }
}
