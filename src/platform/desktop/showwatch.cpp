#include "platform/showwatch.h"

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
// In the show folder only data/ itself coming and going matters.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
constexpr const char* kShowFolder = ".";

void notWatched(const char* what)
{
    reportWarning(kDataFolder, std::string("changes are not watched: ") + what + "; press R to reload");
}

}  // namespace

ShowWatch::ShowWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ >= 0) {
        folderWatch_ = inotify_add_watch(fd_, kShowFolder, kFolderEvents);
        dataWatch_ = inotify_add_watch(fd_, kDataFolder, kWatchedEvents);
    }
    if (folderWatch_ >= 0 && dataWatch_ >= 0)
        return;
    notWatched(std::strerror(errno));
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

// A data/ made again is a new folder: the watch of the old one ended with it,
// or follows it to where it was moved.
void ShowWatch::watchData()
{
    if (dataWatch_ >= 0)
        inotify_rm_watch(fd_, dataWatch_);
    dataWatch_ = inotify_add_watch(fd_, kDataFolder, kWatchedEvents);
    if (dataWatch_ < 0)
        notWatched(std::strerror(errno));
}

// Whether the event is a change to the show; keeps the watch on data/.
bool ShowWatch::takeEvent(const inotify_event& event)
{
    if (event.wd == folderWatch_) {
        if (event.len == 0 || std::strcmp(event.name, kDataFolder) != 0)
            return false;
        if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0)
            watchData();
        return true;
    }
    if ((event.mask & IN_IGNORED) != 0 && event.wd == dataWatch_)
        dataWatch_ = -1;
    return true;
}

ShowWatch::~ShowWatch()
{
    if (fd_ >= 0)
        close(fd_);
}

// What changed in data/ does not matter: the reload compares every file itself.
bool ShowWatch::drainEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            any = takeEvent(*event) || any;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return any;
}

void ShowWatch::forgetChanges()
{
    if (fd_ >= 0)
        drainEvents();
    pending_ = false;
}

bool ShowWatch::changed(uint32_t ticks)
{
    if (fd_ < 0)
        return false;
    if (drainEvents()) {
        pending_ = true;
        lastEventTicks_ = ticks;
    }
    if (!pending_ || ticks - lastEventTicks_ < kSettleMs)
        return false;
    pending_ = false;
    return true;
}
