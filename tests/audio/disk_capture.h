// What the player really sends to the audio device, caught with SDL's "disk"
// audio driver, which writes every buffer it would play to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class Pace { RealTime, AsFastAsPossible };

class DiskCapture {
public:
    // Points SDL at the disk driver; must come before SDL starts its audio.
    explicit DiskCapture(Pace pace);
    ~DiskCapture();
    DiskCapture(const DiskCapture&) = delete;
    DiskCapture& operator=(const DiskCapture&) = delete;

    // The same settings, for a child process.
    std::vector<std::string> environment() const;

    size_t bytes() const;
    // False when the file did not reach `bytes` in time.
    bool waitForBytes(size_t bytes, int timeoutMs) const;
    std::vector<int16_t> samples() const;

private:
    std::string path_;
    Pace pace_;
};
