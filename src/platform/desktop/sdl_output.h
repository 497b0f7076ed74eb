// SDL's audio device (there is one per process), opened in the format of the
// music it plays and fed from a callback on SDL's audio thread.
#pragma once

#include "audio/musicdecode.h"

#include <SDL.h>

class SdlOutput {
public:
    using Fill = void (*)(void* user, Uint8* stream, int bytes);

    SdlOutput() = default;
    ~SdlOutput();
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    // SDL's audio subsystem, started for as long as this output may open the device.
    bool startDriver();
    void stopDriver();

    // Opens the device paused; fails when the driver is not started, no
    // device can be opened, or another output holds it.
    bool open(MusicFormat format, Fill fill, void* user);
    bool isOpen() const { return open_; }
    bool isOpenFor(MusicFormat format) const;
    void setPaused(bool paused);
    void close();

    static bool anyOpen();

    // Keeps the callback from running while the main thread changes what it reads.
    class Lock {
    public:
        explicit Lock(const SdlOutput& output);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        bool locked_;
    };

private:
    bool driverStarted_ = false;
    bool open_ = false;
    MusicFormat format_;
};
