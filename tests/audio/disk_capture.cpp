/*
 * Catches what SDL plays in a temporary file and gives it back as 16-bit samples. The constructor
 * makes the file and sets the variables that SDL reads when its audio starts; from then on the
 * file's size is the only measure of progress. The destructor removes the file, so the samples
 * must be taken before that.
 */
#include "disk_capture.h"

#include "show_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

DiskCapture::DiskCapture(Pace pace) : pace_(pace)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vormix-capture-XXXXXX").string();
    // mkstemp fills in the X's in place, so the name is final only after this call.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("cannot make a capture file");
    close(fd);
    path_ = pattern;
    for (const std::string& setting : environment()) {
        // Splits at the first equals sign, so a path that holds another stays whole.
        const size_t equals = setting.find('=');
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
}

DiskCapture::~DiskCapture()
{
    std::remove(path_.c_str());
}

// SDL_DISKAUDIODELAY=0 lets the driver write without waiting for real time.
std::vector<std::string> DiskCapture::environment() const
{
    std::vector<std::string> settings = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + path_};
    if (pace_ == Pace::AsFastAsPossible)
        settings.push_back("SDL_DISKAUDIODELAY=0");
    return settings;
}

size_t DiskCapture::bytes() const
{
    // With an error code the size query does not throw, and a file that is missing counts as 0
    // bytes.
    std::error_code ignored;
    const auto size = std::filesystem::file_size(path_, ignored);
    return ignored ? 0 : static_cast<size_t>(size);
}

bool DiskCapture::waitForBytes(size_t wanted, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes() < wanted) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int16_t> DiskCapture::samples() const
{
    const std::string raw = readFile(path_);
    // The division drops an odd last byte: 9601 bytes give 4800 samples.
    std::vector<int16_t> samples(raw.size() / sizeof(int16_t));
    // Nothing may have been played at all: no copy from an empty buffer.
    if (!samples.empty())
        std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(int16_t));
    return samples;
}
