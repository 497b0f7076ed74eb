/*
 * Turns a burst of inotify events on the data folder into a single true from changed(). The
 * constructor opens a non-blocking descriptor, which changed() drains at each call, and new events
 * restart the quiet period. If the setup fails, fd_ is -1 and changed() answers false.
 */
#include "dev/showwatch.h"

#include "base/showpaths.h"

#include "base/report.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Quiet time after the last event before the burst counts as over.
constexpr uint32_t kSettleMs = 100;
constexpr uint32_t kWatchedEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

}  // namespace

ShowWatch::ShowWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ >= 0 && inotify_add_watch(fd_, kDataFolder, kWatchedEvents) >= 0)
        return;
    reportWarning(kDataFolder, std::string("changes are not watched: ") + std::strerror(errno) +
                                   "; press R to reload");
    // Closed only after the report, since close() may overwrite errno.
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

ShowWatch::~ShowWatch()
{
    if (fd_ >= 0)
        close(fd_);
}

// What changed does not matter: the reload compares every file itself.
bool ShowWatch::drainEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    while (read(fd_, buffer, sizeof buffer) > 0)
        any = true;
    return any;
}

bool ShowWatch::changed(uint32_t ticks)
{
    if (fd_ < 0)
        return false;
    if (drainEvents()) {
        pending_ = true;
        lastEventTicks_ = ticks;
    }
    // Events drained at ticks 1000 and 1060 give true at the first call from 1160 on; the unsigned
    // difference survives the tick counter wrapping.
    if (!pending_ || ticks - lastEventTicks_ < kSettleMs)
        return false;
    pending_ = false;
    return true;
}
