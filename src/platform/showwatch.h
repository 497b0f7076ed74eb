// Watching data/ for changes while the show plays in dev mode, without ever
// waiting for one. On the desktop through inotify; the show folder is
// watched too, so that a data/ deleted and made again (as editors and sync
// tools do) is watched again. In the browser nothing changes under the show.
#pragma once

#include <cstdint>

class ShowWatch {
public:
    // Watches data/ from now on; when that cannot be done, says so once and
    // reports no changes (R still reloads).
    ShowWatch();
    ~ShowWatch();
    ShowWatch(const ShowWatch&) = delete;
    ShowWatch& operator=(const ShowWatch&) = delete;

    // True once after a burst of changes has settled: an editor saving a
    // file (a write, or a new file renamed over the old one) or a tool
    // writing several makes one reload, not many, and none of a half-written
    // file.
    bool changed(uint32_t ticks);
    // The changes seen so far are dev mode's own, already reloaded.
    void forgetChanges();

private:
    bool drainEvents();
    bool takeEvent(const struct inotify_event& event);
    void watchData();

    int fd_ = -1;
    int dataWatch_ = -1;   // gone while data/ is
    int folderWatch_ = -1;
    bool pending_ = false;
    uint32_t lastEventTicks_ = 0;
};
